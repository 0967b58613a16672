// libFuzzer target for the navigation mesh cache: any bytes as a cache file, read as a load reads
// one, and every tile the reader accepts given to Detour as the game gives it (a one-tile mesh,
// its query and a crowd), then used: nearest polygons, heights, nearest points from outside,
// paths, and crowd steps that walk agents along them.
//
// The checksum would refuse nearly every mutation before the tile check saw it, so each input is
// read twice: as it is (the file's own header), and sealed anew over its tile bytes with a key
// and checksum that match, so that the tile check, and Detour behind it, are what is fuzzed. The
// bake it is checked against is one whose frame fits the tile where a scene could have one.
//
// Detour is not built with the sanitizers, so its reads past an array would go unseen. Here its
// memory, and the tile's, comes from an allocator that ends every block at an inaccessible page:
// a read past the end of the tile, or of any array Detour allocates, faults at once.
//
// The promises checked beyond "never crashes or hangs":
// - a refused file has a problem to log, on one line;
// - a file accepted as it is is accepted sealed anew, with the same tile;
// - Detour takes every tile the reader accepts (a tile it refused would leave the scene with no
//   mesh, and nothing baked in its place).

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/navigation/navmesh_cache.h"
#include "engine/navigation/recast_handles.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "navmesh_cache_fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

// ---- memory that ends at an inaccessible page ------------------------------------------------

struct Mapping {
    void* start;
    size_t length;
};

// `alignment` is a power of two; the block's end is the page boundary to within it.
void* guardedAlloc(size_t size, size_t alignment) {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t used = (size + alignment - 1) & ~(alignment - 1);
    const size_t dataLength = (used + sizeof(Mapping) + page - 1) / page * page;
    void* start = ::mmap(nullptr, dataLength + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
        return nullptr;
    }
    auto* end = static_cast<unsigned char*>(start) + dataLength;
    check(::mprotect(end, page, PROT_NONE) == 0, "a guard page can be made");
    unsigned char* block = end - used;
    const Mapping mapping{start, dataLength + page};
    std::memcpy(block - sizeof mapping, &mapping, sizeof mapping);
    return block;
}

void guardedFree(void* block) {
    if (block) {
        Mapping mapping;
        std::memcpy(&mapping, static_cast<unsigned char*>(block) - sizeof mapping, sizeof mapping);
        ::munmap(mapping.start, mapping.length);
    }
}

// Detour's own structures hold pointers; a tile's parts are 4-byte aligned, so its block ends
// exactly at the page.
void* detourAlloc(size_t size, dtAllocHint) { return guardedAlloc(size, alignof(std::max_align_t)); }

[[maybe_unused]] const bool kDetourMemoryGuarded = [] {
    dtAllocSetCustom(detourAlloc, guardedFree);
    return true;
}();

// ---- Detour, as the game uses it ------------------------------------------------------------

constexpr uint64_t kKey = 0x6e61766d65736821ull;
constexpr float kAgentRadius = 0.4f, kAgentHeight = 1.8f;
constexpr int kAgents = 4;

struct Point {
    float v[3];
};

// Points to ask about: a grid over the tile's bounds, at their floor, middle and top, reaching
// past two of their sides.
std::vector<Point> pointsOf(const dtMeshHeader& h) {
    std::vector<Point> points;
    for (float fx : {-0.1f, 0.25f, 0.5f, 0.75f, 1.1f}) {
        for (float fz : {0.25f, 0.5f, 0.75f}) {
            for (float fy : {0.0f, 0.5f, 1.0f}) {
                points.push_back({{h.bmin[0] + fx * (h.bmax[0] - h.bmin[0]), h.bmin[1] + fy * (h.bmax[1] - h.bmin[1]),
                                   h.bmin[2] + fz * (h.bmax[2] - h.bmin[2])}});
            }
        }
    }
    return points;
}

// Collects every polygon of a query box and its nearest point, as the game's position search does.
class EveryPolygon : public dtPolyQuery {
public:
    EveryPolygon(const dtNavMeshQuery& query, const float* point) : query_(query), point_(point) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            query_.closestPointOnPoly(refs[i], point_, closest, nullptr);
            query_.closestPointOnPolyBoundary(refs[i], point_, closest);
        }
    }

private:
    const dtNavMeshQuery& query_;
    const float* point_;
};

void walk(const std::vector<unsigned char>& tile) {
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    const int size = static_cast<int>(tile.size());
    auto* data = static_cast<unsigned char*>(guardedAlloc(tile.size(), 4));
    check(data != nullptr, "memory for the tile");
    std::memcpy(data, tile.data(), tile.size());
    lurk::NavMeshPtr mesh(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        guardedFree(data);
        check(false, "Detour takes every tile the reader accepts");
    }
    lurk::NavMeshQueryPtr query(dtAllocNavMeshQuery());
    lurk::CrowdPtr crowd(dtAllocCrowd());
    check(dtStatusSucceed(query->init(mesh.get(), 2048)) && crowd->init(kAgents, kAgentRadius, mesh.get()),
          "the query and the crowd can be made");

    const dtQueryFilter filter;
    const float extents[3] = {2 * kAgentRadius, kAgentHeight, 2 * kAgentRadius};
    const float wide[3] = {3.0f, 3.0f, 3.0f};
    struct Found {
        dtPolyRef polygon;
        Point at;
    };
    std::vector<Found> found;
    for (const Point& p : pointsOf(header)) {
        Found f{0, {}};
        if (dtStatusSucceed(query->findNearestPoly(p.v, extents, &filter, &f.polygon, f.at.v)) && f.polygon) {
            float height = 0.0f;
            query->getPolyHeight(f.polygon, f.at.v, &height);
            float closest[3];
            query->closestPointOnPoly(f.polygon, p.v, closest, nullptr);
            float distance = 0.0f, hit[3], normal[3];
            query->findDistanceToWall(f.polygon, f.at.v, 2.0f, &filter, &distance, hit, normal);
            found.push_back(f);
        }
        EveryPolygon every(*query, p.v);
        query->queryPolygons(p.v, wide, &filter, &every);
    }

    constexpr int kMostPolygons = 256;
    dtPolyRef path[kMostPolygons];
    float corners[kMostPolygons * 3];
    for (size_t i = 0; i < found.size() / 2; ++i) {
        const Found& from = found[i];
        const Found& to = found[found.size() - 1 - i];
        int count = 0;
        query->findPath(from.polygon, to.polygon, from.at.v, to.at.v, &filter, path, &count, kMostPolygons);
        int cornerCount = 0;
        if (count > 0) {
            query->findStraightPath(from.at.v, to.at.v, path, count, corners, nullptr, nullptr, &cornerCount,
                                    kMostPolygons);
        }
        float t = 0.0f, hitNormal[3];
        query->raycast(from.polygon, from.at.v, to.at.v, &filter, &t, hitNormal, path, &count, kMostPolygons);
        float reached[3];
        dtPolyRef visited[16];
        int visitedCount = 0;
        query->moveAlongSurface(from.polygon, from.at.v, to.at.v, &filter, reached, visited, &visitedCount, 16);
    }

    dtCrowdAgentParams params{};
    params.radius = kAgentRadius;
    params.height = kAgentHeight;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = kAgentRadius * 12.0f;
    params.pathOptimizationRange = kAgentRadius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    for (size_t i = 0; i < found.size() && i < kAgents; ++i) {
        const int agent = crowd->addAgent(found[i].at.v, &params);
        const Found& goal = found[found.size() - 1 - i];
        if (agent >= 0) {
            crowd->requestMoveTarget(agent, goal.polygon, goal.at.v);
        }
    }
    for (int step = 0; step < 20; ++step) {
        crowd->update(0.1f, nullptr);
    }
}

// The frame of the bake a file is read for. In the game it comes from the scene, which the file
// cannot change; here it is the frame the tile itself claims when a bake could have made it (an
// agent's width or more each way across, a cell no wider than that), and otherwise another,
// against which such a tile is refused as any scene's bake would refuse it.
lurk::TileFrame frameFor(std::string_view tile) {
    const lurk::TileFrame other{0.0f, 0.0f, 10.0f, 10.0f, 0.1f};
    dtMeshHeader h;
    if (tile.size() < sizeof h) {
        return other;
    }
    std::memcpy(&h, tile.data(), sizeof h);
    const float across = h.bmax[0] - h.bmin[0], deep = h.bmax[2] - h.bmin[2], cell = 1.0f / h.bvQuantFactor;
    const bool bakeable = across >= 2 * kAgentRadius && deep >= 2 * kAgentRadius && across <= 1e5f && deep <= 1e5f &&
                          cell > 0.0f && cell <= 2 * kAgentRadius && 1.0f / cell == h.bvQuantFactor;
    return bakeable ? lurk::TileFrame{h.bmin[0], h.bmin[2], h.bmax[0], h.bmax[2], cell} : other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    constexpr size_t kHeader = 32;
    const bool hasHeader = size >= kHeader && file.substr(0, 4) == "LNAV";

    // As it is, under the key its header names.
    std::string problem;
    uint64_t ownKey = 0;
    if (size >= 16) {
        std::memcpy(&ownKey, data + 8, sizeof ownKey);
    }
    const std::string_view tileBytes = hasHeader ? file.substr(kHeader) : file;
    const lurk::TileFrame frame = frameFor(tileBytes);
    const auto asItIs = lurk::tileOfCacheFile(file, ownKey, frame, problem);
    check(asItIs || (!problem.empty() && problem.find('\n') == std::string::npos), "a refusal says why, on one line");

    // Sealed anew: the tile check decides.
    const std::string sealed = lurk::cacheFileBytes(
        kKey, {reinterpret_cast<const unsigned char*>(tileBytes.data()), tileBytes.size()});
    problem.clear();
    const auto tile = lurk::tileOfCacheFile(sealed, kKey, frame, problem);
    check(tile || (!problem.empty() && problem.find('\n') == std::string::npos), "a refusal says why, on one line");
    check(!asItIs || (tile && *tile == *asItIs), "a file accepted as it is holds the tile it seals");
    if (tile) {
        walk(*tile);
    }
    return 0;
}
