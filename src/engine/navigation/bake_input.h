#pragma once
// Everything a scene gives its navigation bake, read and checked: the settings, the triangles
// of its marked colliders, Recast's configuration over them, and the key the cache files it by.

#include <cstdint>
#include <string>

#include <recastnavigation/Recast.h>

#include "engine/navigation/bake_geometry.h"
#include "platform/navigation.h"

namespace lurk {

class Scene;

struct BakeInput {
    NavigationSettings settings;
    BakeGeometry geometry;
    rcConfig config{};  // meaningful only when there is geometry
    uint64_t key = 0;
};

// Throws ContentError, naming the file and the setting, for bad settings or a grid too large.
BakeInput readBakeInput(const Scene& scene, const std::string& fileLabel);

}  // namespace lurk
