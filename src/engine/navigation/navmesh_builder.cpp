/*
 * Turns triangles into one tile of Detour mesh data. The settings and the geometry's bounds first
 * become a Recast configuration in cells, a separate check refuses grids too large for one tile,
 * and the bake then runs the Recast stages in sequence: voxels, walkable areas, regions, outlines,
 * polygons and surface detail. Each stage feeds on the one before, and the first to fail ends the
 * bake with a message. The finished polygons are flagged as walkable and packed by Detour into
 * bytes that can be cached or installed.
 */
#include "engine/navigation/navmesh_builder.h"

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include "engine/navigation/navigation_settings.h"
#include "engine/navigation/recast_handles.h"
#include "platform/content_error.h"

namespace lurk {

namespace {

// Kept within what one tile holds well: 2048 cells a side is 205 m at the default 0.1 m cell.
constexpr int kMostCellsASide = 2048;
// Walkable islands smaller than this are dropped (the tops of tables and boxes); regions smaller
// than the merge area join their neighbours, which keeps the polygon count down.
constexpr float kSmallestIsland = 2.0f;   // square metres
// Areas are given in square metres and divided by the area of a cell later: with cells of 0.25 m,
// this is 320 cells and the island limit is 32.
constexpr float kMergeRegionArea = 20.0f;  // square metres
constexpr float kLongestEdge = 12.0f;      // metres
constexpr float kEdgeError = 1.3f;         // cells off the true outline a simplified edge may stray
// The two detail values are counted in cells, so the spacing of height samples and the allowed
// height error scale with the grid.
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailErrorCells = 1.0f;

// Keeps Recast's error lines, so a failed bake can say why.
class BakeContext : public rcContext {
public:
    // Logging must be on for doLog to be called; the timers are not used.
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            if (!errors.empty()) {
                errors += "; ";
            }
            errors.append(message, static_cast<size_t>(length));
        }
    }
};

// Builds the failure text from the step and whatever Recast logged, as in "step: first error;
// second error". The tile stays empty.
BakedMesh failed(const BakeContext& context, const char* step) {
    return {{}, std::string(step) + (context.errors.empty() ? "" : ": " + context.errors)};
}

}  // namespace

rcConfig recastConfig(const NavigationSettings& settings, const BakeGeometry& geometry) {
    rcConfig config;
    // rcConfig has no initial values of its own. Fields not set below stay 0, among them the tile
    // and border sizes, as the whole level is one tile without a border.
    std::memset(&config, 0, sizeof config);
    const NavigationCells cells = navigationCells(settings);
    const double cellArea = static_cast<double>(settings.cellSize) * settings.cellSize;
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = cells.agentHeight;
    config.walkableClimb = cells.agentClimb;
    config.walkableRadius = cells.agentRadius;
    config.maxEdgeLen = cellCount(kLongestEdge / settings.cellSize);
    config.maxSimplificationError = kEdgeError;
    // Rounded up so that a small limit over large cells is still at least one cell.
    config.minRegionArea = cellCount(std::ceil(kSmallestIsland / cellArea));
    config.mergeRegionArea = cellCount(std::ceil(kMergeRegionArea / cellArea));
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = kDetailSampleCells * settings.cellSize;
    config.detailSampleMaxError = kDetailErrorCells * settings.cellHeight;
    vec3 min, max;
    geometry.bounds(min, max);
    for (int i = 0; i < 3; ++i) {
        config.bmin[i] = min[i];
        config.bmax[i] = max[i];
    }
    // Recast rounds a surface up to the top of its cell, and float rounding takes one lying
    // exactly on a cell boundary (a floor at 0 m) a whole cell higher. Starting the grid a hair
    // above a whole number of cells puts surfaces at whole multiples of cellHeight on their cell.
    config.bmin[1] = (std::floor(min.y / config.ch) - 1.0f + 0.01f) * config.ch;
    const double across = std::ceil((static_cast<double>(max.x) - min.x) / config.cs);
    const double along = std::ceil((static_cast<double>(max.z) - min.z) / config.cs);
    // In Recast `height` is the number of cells along z, not the vertical extent; that is checked
    // apart, in checkBakeGrid. The counts are clamped to fit an int, so a huge span arrives there
    // as a large number and is refused.
    config.width = cellCount(across);
    config.height = cellCount(along);
    return config;
}

// Belongs between recastConfig and bakeNavMesh, which does not repeat these limits and allocates a
// grid of width times height. With cells of 0.25 m, a side may be up to 512 m.
void checkBakeGrid(const rcConfig& config, const std::string& fileLabel) {
    auto metres = [](float v) { return std::to_string(static_cast<long long>(std::ceil(v))); };
    if (config.width > kMostCellsASide || config.height > kMostCellsASide) {
        throw ContentError(navigationSettingProblem(
            fileLabel, "cellSize",
            "the navigation geometry spans " + metres(config.bmax[0] - config.bmin[0]) + " x " +
                metres(config.bmax[2] - config.bmin[2]) + " m, " + std::to_string(config.width) + " x " +
                std::to_string(config.height) + " cells; at most " + std::to_string(kMostCellsASide) +
                " a side (raise cellSize)"));
    }
    // Recast stores the bottom and top of a span in a few bits, and RC_SPAN_MAX_HEIGHT is the
    // highest cell they can hold.
    const double cellsUp = std::ceil((static_cast<double>(config.bmax[1]) - config.bmin[1]) / config.ch);
    if (cellsUp > RC_SPAN_MAX_HEIGHT) {
        throw ContentError(navigationSettingProblem(
            fileLabel, "cellHeight",
            "the navigation geometry is " + metres(config.bmax[1] - config.bmin[1]) + " m high, " +
                std::to_string(static_cast<long long>(cellsUp)) + " cells; at most " +
                std::to_string(RC_SPAN_MAX_HEIGHT) + " (raise cellHeight)"));
    }
}

// The stages share the one context, which collects the error lines for failed(). Three outcomes
// are possible: a tile, a failure text, or neither when there is no ground to stand on.
BakedMesh bakeNavMesh(const BakeGeometry& geometry, const rcConfig& givenConfig) {
    rcConfig config = givenConfig;
    BakeContext context;
    const float* vertices = geometry.vertices.data();
    const int* triangles = geometry.triangles.data();
    const int vertexCount = geometry.vertexCount();
    const int triangleCount = geometry.triangleCount();

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch)) {
        return failed(context, "the heightfield could not be made");
    }
    // Area 0 means not walkable. Marking raises only the triangles within the slope limit; steeper
    // ones stay 0 but are still rasterised, so they act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, triangles, triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles, areas.data(), triangleCount, *solid,
                              config.walkableClimb)) {
        return failed(context, "the geometry could not be rasterised");
    }
    // The first filter makes low obstacles such as kerbs walkable, and the next two only take
    // walkable spans away. In this order a span the first one adds must still pass the ledge and
    // headroom tests.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfieldPtr compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        return failed(context, "the compact heightfield could not be built");
    }
    // The later stages read only the compact form, so the memory of the full heightfield can go
    // now.
    solid.reset();
    // Erosion comes first so that the regions already keep one agent radius from walls, and the
    // mesh describes where the agent's centre may be. The regions are grown from the distance
    // field, so it must be built before them.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return failed(context, "the walkable regions could not be built");
    }

    ContourSetPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return failed(context, "the region outlines could not be built");
    }
    PolyMeshPtr polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        return failed(context, "the polygon mesh could not be built");
    }
    PolyMeshDetailPtr detail(rcAllocPolyMeshDetail());
    // The polygons alone are only roughly as high as the ground; this stage samples the compact
    // heightfield to add triangles that follow it.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return failed(context, "the detail mesh could not be built");
    }
    // Tested before Detour is called, because dtCreateNavMeshData refuses a mesh without polygons
    // and that would be reported as a failure.
    if (polygons->npolys == 0) {
        return {};  // nothing to stand on
    }
    // Recast lifts the detail mesh a cell above the surface it samples, which would leave every
    // agent floating that high; set it back down onto the ground.
    for (int i = 0; i < detail->nverts; ++i) {
        detail->verts[i * 3 + 1] -= config.ch;
    }

    for (int i = 0; i < polygons->npolys; ++i) {
        // Recast leaves the flags at 0, and a query filter passes only polygons that share a flag
        // with it, so without this no search would find any ground. One common area gives all
        // polygons the same travel cost.
        polygons->areas[i] = 0;
        polygons->flags[i] = kWalkablePolygon;
    }
    dtNavMeshCreateParams params;
    // What is not set below stays 0: there are no off-mesh connections, and the tile sits at grid
    // position 0, 0.
    std::memset(&params, 0, sizeof params);
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Converted back from whole cells, so the tile records the sizes the bake really used: a
    // radius of 0.6 with cells of 0.25 was eroded by 3 cells and is stored as 0.75.
    params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
    params.walkableRadius = static_cast<float>(config.walkableRadius) * config.cs;
    params.walkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree of bounding boxes lets box searches, such as those for the nearest polygon, skip
    // most of the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return {{}, "the Detour mesh could not be made from " + std::to_string(polygons->nverts) + " vertices and " +
                        std::to_string(polygons->npolys) + " polygons (at most 65534 vertices: raise cellSize)"};
    }
    BakedMesh baked;
    // The bytes come from Detour's allocator, so they are copied into the vector and then given
    // back through dtFree.
    baked.tile.assign(data, data + size);
    dtFree(data);
    return baked;
}

}  // namespace lurk
