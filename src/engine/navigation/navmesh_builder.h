#pragma once
// The Recast and Detour bake: world-space triangles in, one Detour tile of navigation mesh out.

#include <string>
#include <vector>

#include <recastnavigation/Recast.h>

#include "engine/navigation/bake_geometry.h"
#include "platform/navigation.h"

namespace lurk {

// Recast's configuration for baking `geometry` with `settings`: one tile over its bounds.
rcConfig recastConfig(const NavigationSettings& settings, const BakeGeometry& geometry);

// Throws ContentError, naming the file and the setting, for a grid too large to bake in one tile.
void checkBakeGrid(const rcConfig& config, const std::string& fileLabel);

struct BakedMesh {
    std::vector<unsigned char> tile;  // Detour tile data; empty when nothing there can be walked on
    std::string failure;              // why Recast or Detour gave up; empty when it did not
};

BakedMesh bakeNavMesh(const BakeGeometry& geometry, const rcConfig& config);

// Every polygon of a bake is plain walkable ground; queries must let that flag through.
inline constexpr unsigned short kWalkablePolygon = 1;

}  // namespace lurk
