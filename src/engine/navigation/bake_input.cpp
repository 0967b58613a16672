/*
 * Gathers a scene's settings and triangles, then derives from both the cache key and, when there
 * are triangles, a checked grid configuration.
 */
#include "engine/navigation/bake_input.h"

#include "engine/navigation/navigation_settings.h"
#include "engine/navigation/navmesh_builder.h"
#include "engine/navigation/navmesh_cache.h"
#include "platform/scene.h"

namespace lurk {

BakeInput readBakeInput(const Scene& scene, const std::string& fileLabel) {
    BakeInput input;
    input.settings = readNavigationSettings(scene.settings(), fileLabel);
    input.geometry = gatherBakeGeometry(scene);
    input.key = bakeKey(input.geometry, input.settings);
    // With no triangles, bounds() leaves min above max, so config stays zeroed.
    if (!input.geometry.empty()) {
        input.config = recastConfig(input.settings, input.geometry);
        checkBakeGrid(input.config, fileLabel);
    }
    return input;
}

}  // namespace lurk
