// Baking a navigation mesh through the engine (gathering the marked colliders of a loaded scene,
// checking the settings, hashing the input, then Recast and Detour), against Recast and Detour
// called directly on the same triangles with the same configuration. The ratio of the two is
// what the engine adds to the library. The cache is off (no data directory): every run bakes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "bench_engine.h"
#include "box_field.h"
#include "engine/navigation/bake_input.h"
#include "engine/navigation/navmesh_builder.h"
#include "engine/navigation/navmesh_tile_check.h"
#include "register_game.h"

namespace lurk {
namespace {

std::string boxFieldScene() { return nlohmann::json{{"objects", {BoxField().levelObject()}}}.dump(); }

std::string fixtureScene(const char* pathInTests) {
    // The path starts from this source file's own name as the compiler was given it, so a relative
    // name is resolved against the working directory. A file that cannot be opened gives an empty
    // string here, not an error.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
    std::ifstream in(root / "tests" / pathInTests);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string twoRoomsScene() { return fixtureScene("scenes/navigation/two_rooms.json"); }
// The horror level the enemy's tests play: two rooms, a door, a bed and a chest.
std::string horrorLevelScene() { return fixtureScene("scenes/enemy/HorrorLevel.json"); }

// The library alone: the same steps as the engine's bake, no engine code in between.
bool bakeWithRecast(const BakeGeometry& geometry, rcConfig config) {
    // False turns off Recast's logging and timers, which would otherwise add to the measured time.
    rcContext context(false);
    const int vertexCount = geometry.vertexCount(), triangleCount = geometry.triangleCount();
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs, config.ch);
    // Zero is Recast's null area. The marking step writes only the triangles flat enough to walk
    // on, so steeper ones keep this value and count as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(), areas.data(),
                         triangleCount, *solid, config.walkableClimb);
    // The filters work on the solid spans, so they have to run before the compact field is built
    // from them. Low obstacles come first: this filter makes steps within the climb height
    // walkable, and the next two may then take away ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact);
    // The compact field has its own copy of what it needs, so the solid one can go now.
    rcFreeHeightField(solid);
    // Shrinks the walkable area by the agent's radius, so that a point on the final mesh is a
    // place where the agent's centre fits.
    rcErodeWalkableArea(&context, config.walkableRadius, *compact);
    // The region step grows its regions from these distances, so it cannot run first. Its 0 is the
    // border size: the mesh is one tile with no neighbours.
    rcBuildDistanceField(&context, *compact);
    rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea);
    rcContourSet* contours = rcAllocContourSet();
    rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours);
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons);
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Takes surface heights from the compact field, which is why that field is freed only at the
    // end.
    rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail);
    // Recast leaves the flags at 0, and Detour's default query filter passes over polygons with no
    // flag set.
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = 1;
    }
    dtNavMeshCreateParams params;
    // Zero stands for everything not filled in below, such as the count of off-mesh links and the
    // tile's place in the grid.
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
    // The configuration counts in cells while Detour wants world units. Heights are multiplied by
    // ch and the radius by cs: 10 cells with a ch of 0.2 would be 2 m.
    params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
    params.walkableRadius = static_cast<float>(config.walkableRadius) * config.cs;
    params.walkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Returns false when there is nothing to build from, such as a mesh with no vertices. The data
    // is Detour's own allocation, so dtFree has to release it.
    const bool made = dtCreateNavMeshData(&params, &data, &size);
    dtFree(data);
    rcFreePolyMeshDetail(detail);
    rcFreePolyMesh(polygons);
    rcFreeContourSet(contours);
    rcFreeCompactHeightfield(compact);
    return made;
}

void bakeThroughEngine(benchmark::State& state, const std::string& text) {
    Engine engine(benchEngineOptions());
    registerGameTypes(engine.registry());  // the horror level holds the game's own components
    engine.loadSceneText(text, "Bench.json");
    for (auto _ : state) {
        // The input is gathered anew in each run, so the time covers reading the scene as well as
        // baking. Loading the scene's text stays outside.
        const BakeInput input = readBakeInput(engine.scene(), "Bench.json");
        const BakedMesh baked = bakeNavMesh(input.geometry, input.config);
        if (baked.tile.empty()) {
            state.SkipWithError("the bake made no mesh");
        }
        // Marks the tile as used, so that the compiler cannot drop work whose result nobody reads.
        benchmark::DoNotOptimize(baked.tile.data());
    }
    // The loop's results are gone by now, so the counters take one more read and bake, off the
    // clock.
    const BakeInput input = readBakeInput(engine.scene(), "Bench.json");
    state.counters["triangles"] = static_cast<double>(input.geometry.triangleCount());
    state.counters["tileBytes"] = static_cast<double>(bakeNavMesh(input.geometry, input.config).tile.size());
}

// What the engine's bake adds before Recast starts: gathering, the settings, the hash.
void BM_ReadBakeInputBoxField(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    engine.loadSceneText(boxFieldScene(), "Bench.json");
    for (auto _ : state) {
        const BakeInput input = readBakeInput(engine.scene(), "Bench.json");
        // Using the key keeps the hashing inside the measured work.
        benchmark::DoNotOptimize(input.key);
    }
}

void bakeWithRecastAlone(benchmark::State& state, const std::string& text) {
    Engine engine(benchEngineOptions());
    registerGameTypes(engine.registry());  // the horror level holds the game's own components
    engine.loadSceneText(text, "Bench.json");
    // Read once before the loop, so only the library's steps are timed, on input made by the same
    // call as in bakeThroughEngine.
    const BakeInput input = readBakeInput(engine.scene(), "Bench.json");  // the same triangles and configuration
    for (auto _ : state) {
        if (!bakeWithRecast(input.geometry, input.config)) {
            state.SkipWithError("Recast made no mesh");
        }
    }
    state.counters["triangles"] = static_cast<double>(input.geometry.triangleCount());
}

// A tile read from the cache is checked in full before Detour is given it; the check against
// what it guards, Detour taking the same tile as a one-tile mesh (the copy it owns, dtNavMesh::init
// and its addTile), on the box field's tile.
BakeInput boxFieldInput() {
    Engine engine(benchEngineOptions());
    engine.loadSceneText(boxFieldScene(), "Bench.json");
    return readBakeInput(engine.scene(), "Bench.json");
}

std::vector<unsigned char> boxFieldTile() {
    const BakeInput input = boxFieldInput();
    return bakeNavMesh(input.geometry, input.config).tile;
}

void BM_CheckCachedTileBoxField(benchmark::State& state) {
    const std::vector<unsigned char> tile = boxFieldTile();
    const TileFrame frame = tileFrameOf(boxFieldInput().config);
    for (auto _ : state) {
        const std::string problem = tileProblem(tile, frame);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
        }
        benchmark::DoNotOptimize(problem.data());
    }
    state.counters["tileBytes"] = static_cast<double>(tile.size());
}

void BM_InstallTileBoxField_Detour(benchmark::State& state) {
    const std::vector<unsigned char> tile = boxFieldTile();
    const int size = static_cast<int>(tile.size());
    for (auto _ : state) {
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, tile.data(), tile.size());
        dtNavMesh* mesh = dtAllocNavMesh();
        if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
            state.SkipWithError("Detour refused the tile");
        }
        dtFreeNavMesh(mesh);
    }
}

BENCHMARK(BM_CheckCachedTileBoxField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstallTileBoxField_Detour)->Unit(benchmark::kMicrosecond);

// Each scene has an engine and a Recast benchmark given the same text. That text is built or read
// before the timed loop starts.
void BM_BakeBoxField_Engine(benchmark::State& state) { bakeThroughEngine(state, boxFieldScene()); }
void BM_BakeBoxField_Recast(benchmark::State& state) { bakeWithRecastAlone(state, boxFieldScene()); }
void BM_BakeTwoRooms_Engine(benchmark::State& state) { bakeThroughEngine(state, twoRoomsScene()); }
void BM_BakeTwoRooms_Recast(benchmark::State& state) { bakeWithRecastAlone(state, twoRoomsScene()); }

BENCHMARK(BM_BakeBoxField_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeBoxField_Recast)->Unit(benchmark::kMillisecond);
void BM_BakeHorrorLevel_Engine(benchmark::State& state) { bakeThroughEngine(state, horrorLevelScene()); }
void BM_BakeHorrorLevel_Recast(benchmark::State& state) { bakeWithRecastAlone(state, horrorLevelScene()); }

BENCHMARK(BM_BakeHorrorLevel_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeHorrorLevel_Recast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeTwoRooms_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeTwoRooms_Recast)->Unit(benchmark::kMillisecond);
// Shown in microseconds, while the bakes are in milliseconds, so divide by 1,000 before comparing
// it with them.
BENCHMARK(BM_ReadBakeInputBoxField)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lurk
