#pragma once
// The full check of a Detour tile that comes from outside (the mesh cache) before Detour sees it.
//
// Detour trusts a tile completely: addTile lays its arrays out by the header's counts without
// comparing them with the size, and its links, queries and crowd index those arrays by the
// tile's own indices (polygon corners, neighbours, detail triangles, BV-tree nodes, off-mesh
// connections) without a bound. A tile this check passes is one that stays inside its arrays
// wherever Detour reads it, and whose numbers are finite.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct dtMeshHeader;
struct rcConfig;

namespace lurk {

// Where each of a tile's arrays starts, in bytes from the tile's start, as dtNavMesh::addTile
// lays them out (each part padded to 4 bytes); `end` is the size the header's counts make.
struct TileLayout {
    uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};
// None when a count is negative.
std::optional<TileLayout> tileLayoutOf(const dtMeshHeader& header);

// What the bake's input fixes about its tile, which a tile read back must match: the box of the
// grid across (x and z) and the cell size. Detour sizes a mesh's tile by the tile's bounds, and a
// query visits every tile place its box spans: a tile claiming a hair's width would make the
// smallest query run for ever.
struct TileFrame {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    float cellSize = 0.0f;
};
// The frame of the tile bakeNavMesh makes with `bake` (Recast keeps the grid's bounds).
TileFrame tileFrameOf(const rcConfig& bake);

// What is wrong with `tile` as the single tile of a navigation mesh baked in `frame`, as a
// phrase ("polygon 12's corner 2 is vertex 4000, past the 109 vertices"); empty when Detour can
// be given it.
std::string tileProblem(std::span<const unsigned char> tile, const TileFrame& frame);

}  // namespace lurk
