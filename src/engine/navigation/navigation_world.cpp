/*
 * Keeps one scene's navigation mesh and answers path and position queries on it. prepare() finds
 * or bakes a tile and holds it in prepared_ without touching the mesh in use; activate() drops the
 * live Detour objects, runs prepare() again, which keeps the tile if the key still matches, and
 * has install() build mesh, query and crowd from it. A null detour_ means there is no mesh:
 * moveAgents() then does nothing, and position and path queries come back empty.
 */
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/engine.h"
#include "engine/navigation/crowd.h"
#include "engine/navigation/bake_input.h"
#include "engine/navigation/navigation_settings.h"
#include "engine/navigation/navmesh_builder.h"
#include "engine/navigation/navmesh_cache.h"
#include "engine/navigation/recast_handles.h"
#include "platform/content_error.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace lurk {

namespace {

// The node pool of a search. A path search that runs out before the goal ends as a partial result,
// which calculatePath() reports as no path.
constexpr int kQueryNodes = 2048;
// Enough polygons for any walk across one tile.
constexpr int kMostPathPolygons = 4096;
constexpr int kMostPathCorners = 1024;

const float* raw(const vec3& v) { return &v.x; }

// An empty result means there is no cache: prepare() then neither reads nor writes a file.
std::filesystem::path cacheDirectoryOf(const Scene& scene) {
    const std::filesystem::path& data = scene.engine().app().dataDirectory();
    return data.empty() ? std::filesystem::path() : data / "navmesh-cache";
}

// The polygons of the query box, and the nearest point of theirs to `point` in true distance
// (Detour's own nearest-polygon search weighs height differently).
class NearestPointSearch : public dtPolyQuery {
public:
    NearestPointSearch(const dtNavMeshQuery& query, const vec3& point) : query_(query), point_(point) {}

    // Detour may hand over the polygons in several batches, so the best so far lives in members
    // and carries across calls.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            vec3 closest;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], raw(point_), &closest.x, nullptr))) {
                continue;
            }
            const float distance = glm::distance(closest, point_);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = closest;
            }
        }
    }

    // Stays infinite until a polygon is found, so samplePosition()'s comparison with its reach
    // also covers an empty box.
    float bestDistance = std::numeric_limits<float>::infinity();
    vec3 best{0.0f};

private:
    const dtNavMeshQuery& query_;
    vec3 point_;
};

bool isFinite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

static_assert(sizeof(vec3) == 3 * sizeof(float), "vec3 is passed to Detour as three floats");
// MeshPoint carries the reference as a uint64_t, which must hold it whether Detour is built with
// 32-bit or 64-bit references.
static_assert(sizeof(dtPolyRef) <= sizeof(uint64_t));

// Members are destroyed in reverse order, so the crowd and the query go before the mesh they work
// on. Keep `mesh` first.
struct NavigationWorld::Detour {
    NavMeshPtr mesh;
    NavMeshQueryPtr query;
    std::unique_ptr<Crowd> crowd;
    dtQueryFilter filter;  // lets through every polygon a bake makes
};

// Defined here because the header only declares Detour, and unique_ptr needs the complete type to
// delete it.
NavigationWorld::NavigationWorld() = default;
NavigationWorld::~NavigationWorld() = default;

// prepared_ is replaced only once the new tile is known, so a throw leaves the earlier prepared
// mesh as it was.
void NavigationWorld::prepare(const Scene& scene, const std::string& fileLabel) {
    const BakeInput input = readBakeInput(scene, fileLabel);
    if (prepared_ && prepared_->key == input.key) {
        // bakeKey() leaves out avoidanceQuality, for one, yet install() passes it to the crowd.
        prepared_->settings = input.settings;  // the same mesh; what the bake does not read may differ
        return;
    }
    // Nothing to bake. The empty tile is still stored under its key, so a second call returns
    // early, and activate() installs no mesh.
    if (input.geometry.empty()) {
        prepared_ = PreparedMesh{input.key, input.settings, {}};
        return;
    }

    Log& log = scene.engine().log();
    const std::filesystem::path cacheDirectory = cacheDirectoryOf(scene);
    const std::filesystem::path cacheFile =
        cacheDirectory.empty() ? cacheDirectory : cacheFileOf(cacheDirectory, input.key);
    if (!cacheFile.empty()) {
        std::string problem;
        if (auto tile = readCachedTile(cacheFile, input.key, tileFrameOf(input.config), problem)) {
            prepared_ = PreparedMesh{input.key, input.settings, std::move(*tile)};
            return;
        }
        // An empty `problem` means there was no file, which is normal on a first load and not
        // worth a log line.
        if (!problem.empty()) {
            log.write("Navigation: " + cacheFile.string() + " " + problem + "; baking the mesh anew");
        }
    }

    BakedMesh baked = bakeNavMesh(input.geometry, input.config);
    // Counts bakes attempted, failed ones included; tiles from the cache or from prepared_ do not
    // count.
    ++bakeCount_;
    if (!baked.failure.empty()) {
        throw ContentError(
            navigationSettingProblem(fileLabel, "", "the navigation mesh cannot be baked: " + baked.failure));
    }
    // An empty tile is not written to the cache; only prepared_ remembers it. A failed write costs
    // no more than a log line, since the baked tile is still used.
    if (baked.tile.empty()) {
        log.write("Navigation: " + fileLabel + ": the marked geometry has nowhere an agent can stand");
    } else if (!cacheFile.empty() && !writeCachedTile(cacheFile, input.key, baked.tile)) {
        log.write("Navigation: cannot write the mesh cache " + cacheFile.string());
    }
    prepared_ = PreparedMesh{input.key, input.settings, std::move(baked.tile)};
}

Crowd* NavigationWorld::crowd() { return detour_ ? detour_->crowd.get() : nullptr; }
// Dereferences detour_, so call it only while hasMesh() is true.
const dtNavMeshQuery& NavigationWorld::query() const { return *detour_->query; }

void NavigationWorld::activate(const Scene& scene) {
    // The last scene's agents left the crowd as that scene went; one that somehow did not must
    // not keep a place in a crowd that is gone.
    for (NavigationAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
    }
    // Dropped before anything can fail: each early exit from here on leaves the scene without a
    // mesh, not with the last scene's.
    detour_.reset();
    settings_ = NavigationSettings{};
    Log& log = scene.engine().log();
    try {
        prepare(scene, scene.name() + ".json");
    } catch (const ContentError& e) {
        log.write(e.what());
        return;
    }
    // prepare() sets prepared_ on every path that returns, so it can be dereferenced here.
    settings_ = prepared_->settings;
    if (!prepared_->tile.empty()) {
        install(*prepared_, log);
    }
}

// Everything is built in locals and reaches detour_ only at the end, so a failure frees the parts
// and leaves detour_ null.
void NavigationWorld::install(const PreparedMesh& prepared, Log& log) {
    NavMeshPtr mesh(dtAllocNavMesh());
    const int size = static_cast<int>(prepared.tile.size());
    // DT_TILE_FREE_DATA below makes the mesh release this buffer with dtFree, so it must come from
    // dtAlloc; the vector's own memory could not be handed over.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!mesh || !data) {
        dtFree(data);
        log.write("Navigation: out of memory for the mesh");
        return;
    }
    std::memcpy(data, prepared.tile.data(), prepared.tile.size());
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh takes the data only once it holds it
        log.write("Navigation: Detour refused the baked mesh");
        return;
    }
    NavMeshQueryPtr query(dtAllocNavMeshQuery());
    auto crowd = std::make_unique<Crowd>(*mesh, prepared.settings.agentRadius, prepared.settings.avoidanceQuality);
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) || !crowd->isReady()) {
        log.write("Navigation: out of memory for the mesh queries");
        return;
    }
    detour_ = std::make_unique<Detour>();
    // Moving the pointers leaves the mesh at its address, so the query and crowd made on it stay
    // valid.
    detour_->mesh = std::move(mesh);
    detour_->query = std::move(query);
    detour_->crowd = std::move(crowd);
}

void NavigationWorld::moveAgents(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!detour_ || !(dt > 0.0f)) {
        return;
    }
    // Two passes, so that every agent has had its say before the single crowd step and reads its
    // result after it. Neither hook may add or remove agents, which would invalidate the loop over
    // agents_.
    for (NavigationAgent* agent : agents_) {
        agent->beforeCrowdStep();
    }
    detour_->crowd->update(dt);
    for (NavigationAgent* agent : agents_) {
        agent->afterCrowdStep(dt);
    }
}

std::optional<NavigationWorld::MeshPoint> NavigationWorld::nearestOnMesh(const vec3& point) const {
    if (!detour_ || !isFinite(point)) {
        return std::nullopt;
    }
    // Detour takes half extents: a radius of 0.4 reaches 0.8 to each side, a box 1.6 across.
    const vec3 extents(2.0f * settings_.agentRadius, settings_.agentHeight, 2.0f * settings_.agentRadius);
    dtPolyRef polygon = 0;
    MeshPoint found;
    // The search also succeeds when the box holds no polygon, leaving the reference 0, so both are
    // tested.
    if (dtStatusFailed(detour_->query->findNearestPoly(raw(point), raw(extents), &detour_->filter, &polygon,
                                                       &found.position.x)) ||
        polygon == 0) {
        return std::nullopt;
    }
    found.polygon = polygon;
    return found;
}

std::optional<vec3> NavigationWorld::samplePosition(const vec3& point, float maxDistance) const {
    if (!detour_ || !isFinite(point) || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    // Keeps the box finite even when the caller passes infinity as the distance.
    const float reach = std::min(maxDistance, 1e6f);
    const vec3 extents(reach);
    NearestPointSearch search(*detour_->query, point);
    detour_->query->queryPolygons(raw(point), raw(extents), &detour_->filter, &search);
    // The box is a cube, and its corners lie beyond the reach. With a reach of 1, a point offset
    // by (0.9, 0.9, 0) is inside the box but about 1.27 away, and is refused.
    if (search.bestDistance > reach) {
        return std::nullopt;
    }
    return search.best;
}

// Works in two stages: findPath gives the chain of polygons from start to end, then
// findStraightPath pulls it tight into corners. Both ends are first moved onto the mesh, so the
// path begins and ends at those points rather than at `from` and `to`. Empty means an end is off
// the mesh or cannot be reached.
std::vector<vec3> NavigationWorld::calculatePath(const vec3& from, const vec3& to) const {
    const auto start = nearestOnMesh(from);
    const auto end = nearestOnMesh(to);
    if (!start || !end) {
        return {};
    }
    const dtNavMeshQuery& query = *detour_->query;
    const auto startPolygon = static_cast<dtPolyRef>(start->polygon), endPolygon = static_cast<dtPolyRef>(end->polygon);
    std::vector<dtPolyRef> polygons(kMostPathPolygons);
    int polygonCount = 0;
    const dtStatus found = query.findPath(startPolygon, endPolygon, raw(start->position), raw(end->position),
                                          &detour_->filter, polygons.data(), &polygonCount, kMostPathPolygons);
    // A partial result stops short of the end: the end cannot be reached.
    if (dtStatusFailed(found) || (found & DT_PARTIAL_RESULT) || polygonCount == 0 ||
        polygons[polygonCount - 1] != endPolygon) {
        return {};
    }
    // Detour writes the corners as a flat run of floats, which relies on the vec3 size assertion
    // above. The vector is cut to the count written afterwards.
    std::vector<vec3> corners(kMostPathCorners);
    int cornerCount = 0;
    if (dtStatusFailed(query.findStraightPath(raw(start->position), raw(end->position), polygons.data(),
                                                polygonCount, &corners[0].x, nullptr, nullptr, &cornerCount,
                                                kMostPathCorners))) {
        return {};
    }
    corners.resize(static_cast<size_t>(cornerCount));
    return corners;
}

// The lists do not own what they point to: each entry must be removed before its object dies, as
// NavigationBlocker's destructor does. Removing one that is not listed does nothing.
void NavigationWorld::add(NavigationAgent& agent) { agents_.push_back(&agent); }
void NavigationWorld::remove(NavigationAgent& agent) { std::erase(agents_, &agent); }
void NavigationWorld::add(NavigationBlocker& blocker) { blockers_.push_back(&blocker); }
void NavigationWorld::remove(NavigationBlocker& blocker) { std::erase(blockers_, &blocker); }

}  // namespace lurk
