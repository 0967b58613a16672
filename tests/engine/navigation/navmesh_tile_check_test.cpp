/*
 * Damages serialized Detour tiles one field at a time and checks that each is refused with a
 * message about that field. Small helpers copy structs out of the tile's bytes, edit them and copy
 * them back, finding each part through the layout computed from the tile's own header. The fixture
 * bakes a real scene, reads the tile back from the cache file and keeps it as the good copy that
 * each damage starts from. The same damages then go through a whole load, where the engine has to
 * bake anew. A tile built by hand adds off-mesh connections, with a damage table of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/engine.h"
#include "engine/navigation/bake_input.h"
#include "engine/navigation/navmesh_cache.h"
#include "engine/navigation/navmesh_tile_check.h"
#include "engine/navigation/recast_handles.h"
#include "platform/navigation.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;
using Tile = std::vector<unsigned char>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Copied out with memcpy because the tile is a plain run of bytes, not an object of this type. The
// tile must hold at least a whole header.
dtMeshHeader headerOf(const Tile& tile) {
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    return header;
}

// For tiles whose header still gives a valid layout: the result is dereferenced unchecked. The
// offsets follow from the header's counts, so a changed count moves the parts behind it, and an
// offset needed after such a change has to be taken before it.
TileLayout layoutOf(const Tile& tile) { return *tileLayoutOf(headerOf(tile)); }

// Changes the `index`th item of the part at `offset` in place.
template <class T>
void change(Tile& tile, uint64_t offset, uint64_t index, const std::function<void(T&)>& edit) {
    // The offset is in bytes and the index in items of T. With T = float, index 4 in the vertices
    // is the y of vertex 1 (4 = 3 x 1 + 1); with an array of three floats the index is the vertex
    // number itself.
    T item;
    std::memcpy(&item, tile.data() + offset + index * sizeof(T), sizeof item);
    edit(item);
    std::memcpy(tile.data() + offset + index * sizeof(T), &item, sizeof item);
}
// The header is item 0 at offset 0. These wrappers also fix the type of the callback, so that
// callers can pass a lambda taking auto&, from which T could not be deduced; direct calls to
// change have to name T.
void changeHeader(Tile& tile, const std::function<void(dtMeshHeader&)>& edit) { change(tile, 0, 0, edit); }
void changePolygon(Tile& tile, uint64_t i, const std::function<void(dtPoly&)>& edit) {
    change(tile, layoutOf(tile).polys, i, edit);
}
void changeDetail(Tile& tile, uint64_t i, const std::function<void(dtPolyDetail&)>& edit) {
    change(tile, layoutOf(tile).detailMeshes, i, edit);
}
template <class T>
T itemOf(const Tile& tile, uint64_t offset, uint64_t index) {
    T item;
    std::memcpy(&item, tile.data() + offset + index * sizeof(T), sizeof item);
    return item;
}

// The first node of the BV tree that is (or is not) a leaf.
int firstBvNode(const Tile& tile, bool leaf) {
    // In Detour's tree a leaf holds a polygon index, 0 or more, in i. An inner node holds a
    // negative number there, the distance to skip ahead when its box is missed.
    for (int j = 0; j < headerOf(tile).bvNodeCount; ++j) {
        if ((itemOf<dtBVNode>(tile, layoutOf(tile).bvTree, j).i >= 0) == leaf) return j;
    }
    throw std::runtime_error("no such BV node");
}

// A polygon edge with a neighbour inside the tile, as (polygon, edge).
std::pair<int, int> firstInnerEdge(const Tile& tile) {
    // Detour stores a neighbour as its index + 1, with 0 for a border. The DT_EXT_LINK bit marks a
    // portal to another tile instead, so both are passed over.
    for (int i = 0; i < headerOf(tile).polyCount; ++i) {
        const auto p = itemOf<dtPoly>(tile, layoutOf(tile).polys, i);
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.neis[j] != 0 && !(p.neis[j] & DT_EXT_LINK)) return {i, j};
        }
    }
    throw std::runtime_error("no inner edge");
}

// One way to spoil a tile. The edit is applied to a fresh copy, and the phrase makes sure the tile
// is refused for this damage and not for some side effect of it.
struct Damage {
    const char* what;
    std::function<void(Tile&)> apply;
    const char* reported;  // a phrase of the problem it is refused for
};

// One field at a time, each of a kind Detour indexes by or computes with. The first is the
// damage that crashed the game: one byte, which the size check alone let through.
const Damage kDamages[] = {
    {"a polygon's detail mesh with no triangles",
     [](Tile& t) { changeDetail(t, 3, [](auto& d) { d.triCount = 0; }); }, "has no triangles"},
    {"a polygon corner past the vertices",
     [](Tile& t) {
         // Corners run from 0 to count - 1, so the count itself is the smallest index out of
         // range.
         const int count = headerOf(t).vertCount;
         changePolygon(t, 0, [&](auto& p) { p.verts[1] = static_cast<unsigned short>(count); });
     },
     "past the"},
    {"a neighbour past the polygons",
     [](Tile& t) {
         const auto [polygon, edge] = firstInnerEdge(t);
         // With the index + 1 encoding, a stored value equal to the count still names the last
         // polygon; count + 1 is the first that names none.
         const int count = headerOf(t).polyCount;
         changePolygon(t, polygon, [&](auto& p) { p.neis[edge] = static_cast<unsigned short>(count + 1); });
     },
     "has neighbour"},
    {"a neighbour that is another polygon (Detour's ray cast walked in a circle)",
     [](Tile& t) {
         const auto [polygon, edge] = firstInnerEdge(t);
         const auto p = itemOf<dtPoly>(t, layoutOf(t).polys, polygon);
         // The new value is a valid polygon number and differs from the stored one, so a range
         // check passes it. What gives it away is that the polygon it names does not share the
         // edge back.
         const unsigned short other = p.neis[edge] == 1 ? 2 : 1;  // the index + 1 of another polygon
         changePolygon(t, polygon, [&](auto& q) { q.neis[edge] = other; });
     },
     "which does not have that edge with it"},
    {"a corner moved across its polygon",
     [](Tile& t) {
         // Corner 1 mirrored through the middle of its neighbours 0 and 2: a reflex corner, or a
         // triangle wound the other way.
         const auto p = itemOf<dtPoly>(t, layoutOf(t).polys, 0);
         // With a = (0, 0), b = (0, 1) and c = (1, 1), the corner moves to a + c - b = (1, 0), on
         // the other side of the line from a to c. All values stay finite, so the polygon's
         // turning has to be checked.
         const auto a = itemOf<std::array<float, 3>>(t, layoutOf(t).verts, p.verts[0]);
         const auto c = itemOf<std::array<float, 3>>(t, layoutOf(t).verts, p.verts[2]);
         change<std::array<float, 3>>(t, layoutOf(t).verts, p.verts[1], [&](auto& b) {
             for (int k = 0; k < 3; ++k) b[k] = a[k] + c[k] - b[k];
         });
     },
     "turns the wrong way"},
    {"a portal on no side of the tile",
     [](Tile& t) { changePolygon(t, 0, [](auto& p) { p.neis[0] = DT_EXT_LINK | 9; }); }, "on side 9"},
    {"more corners than a polygon holds",
     [](Tile& t) { changePolygon(t, 0, [](auto& p) { p.vertCount = DT_VERTS_PER_POLYGON + 1; }); }, "7 corners"},
    {"a ground polygon of two corners", [](Tile& t) { changePolygon(t, 0, [](auto& p) { p.vertCount = 2; }); },
     "2 corners"},
    {"a ground polygon marked as an off-mesh connection",
     [](Tile& t) { changePolygon(t, 1, [](auto& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); }); }, "of type 1"},
    {"a polygon type Detour does not have", [](Tile& t) { changePolygon(t, 1, [](auto& p) { p.setType(2); }); },
     "of type 2"},
    {"detail vertices past their array",
     [](Tile& t) {
         const unsigned count = headerOf(t).detailVertCount;
         changeDetail(t, 0, [&](auto& d) {
             // A base equal to the count is where an empty range may begin, so one vertex is
             // claimed as well to make the range end one past the array.
             d.vertBase = count;
             d.vertCount = 1;
         });
     },
     "past the"},
    {"detail triangles past their array",
     [](Tile& t) {
         const unsigned count = headerOf(t).detailTriCount;
         // Puts the end of the range at count + 1. With 10 triangles in all and 4 in this mesh,
         // the base becomes 7 and the range ends at 11.
         changeDetail(t, 2, [&](auto& d) { d.triBase = count - d.triCount + 1; });
     },
     "past the"},
    {"a detail triangle corner past the polygon's",
     [](Tile& t) {
         const auto d = itemOf<dtPolyDetail>(t, layoutOf(t).detailMeshes, 0);
         const auto p = itemOf<dtPoly>(t, layoutOf(t).polys, 0);
         // A detail triangle is four bytes: three corners and a byte of edge flags. Corners number
         // the polygon's own vertices first and its extra detail vertices after them, so the sum
         // of both counts is the first corner that does not exist. The + 1 picks the triangle's
         // second corner.
         t[layoutOf(t).detailTris + 4 * d.triBase + 1] = static_cast<unsigned char>(p.vertCount + d.vertCount);
     },
     "has corner"},
    {"a detail mesh with no edge on its polygon's boundary",
     [](Tile& t) {
         const auto d = itemOf<dtPolyDetail>(t, layoutOf(t).detailMeshes, 0);
         // Clears the flags byte of each triangle in the mesh and leaves the corners alone, so all
         // indices stay valid and the missing boundary edge is the one thing to find.
         for (unsigned k = 0; k < d.triCount; ++k) t[layoutOf(t).detailTris + 4 * (d.triBase + k) + 3] = 0;
     },
     "no triangle edge on the polygon's boundary"},
    {"a BV leaf past the polygons",
     [](Tile& t) {
         const int count = headerOf(t).polyCount;
         change<dtBVNode>(t, layoutOf(t).bvTree, firstBvNode(t, true), [&](auto& n) { n.i = count; });
     },
     "a leaf for polygon"},
    {"a BV escape past the tree",
     [](Tile& t) {
         const int count = headerOf(t).bvNodeCount, j = firstBvNode(t, false);
         // A skip from node j lands on j - i. Landing on the count is the normal end of the walk,
         // so this one lands on count + 1: with 7 nodes and j = 0, i becomes -8 and the skip ends
         // at 8.
         change<dtBVNode>(t, layoutOf(t).bvTree, j, [&](auto& n) { n.i = -(count - j + 1); });
     },
     "past the"},
    {"a NaN vertex", [](Tile& t) { change<float>(t, layoutOf(t).verts, 4, [](float& v) { v = kNaN; }); },
     "vertex 1 is not a finite point"},
    {"a vertex far beyond any level",
     [](Tile& t) { change<float>(t, layoutOf(t).verts, 0, [](float& v) { v = 1e30f; }); },
     "vertex 0 is not a finite point"},
    {"a tile a hair deep (Detour's queries visited a hundred million tile places)",
     [](Tile& t) { changeHeader(t, [](auto& h) { h.bmax[2] = h.bmin[2] + 1e-6f; }); }, "bounds across"},
    {"bounds out of order", [](Tile& t) { changeHeader(t, [](auto& h) { h.bmin[0] = h.bmax[0] + 1; }); },
     "bounds across"},
    {"a NaN bound up", [](Tile& t) { changeHeader(t, [](auto& h) { h.bmax[1] = kNaN; }); }, "bounds up"},
    {"heights upside down", [](Tile& t) { changeHeader(t, [](auto& h) { h.bmin[1] = h.bmax[1] + 1; }); },
     "bounds up"},
    {"an infinite agent climb",
     [](Tile& t) { changeHeader(t, [](auto& h) { h.walkableClimb = std::numeric_limits<float>::infinity(); }); },
     "climb"},
    {"another cell size", [](Tile& t) { changeHeader(t, [](auto& h) { h.bvQuantFactor *= 2; }); }, "cell size"},
    {"placed at another tile", [](Tile& t) { changeHeader(t, [](auto& h) { h.x = 1; }); }, "placed at tile 1, 0"},
    {"off-mesh connections that are not there", [](Tile& t) { changeHeader(t, [](auto& h) { --h.offMeshBase; }); },
     "off-mesh connections start"},
    {"fewer links than the edges need (the size still adding up)",
     [](Tile& t) {
         // Taken before the header changes, because with one link fewer the layout would put this
         // offset one dtLink lower. The links lie right before the detail meshes, so the last link
         // is cut out of the bytes and the size still agrees with the counts.
         const uint64_t linksEnd = layoutOf(t).detailMeshes;
         changeHeader(t, [](auto& h) { --h.maxLinkCount; });
         t.erase(t.begin() + static_cast<long>(linksEnd - sizeof(dtLink)), t.begin() + static_cast<long>(linksEnd));
     },
     "room for"},
    {"counts that do not add up to the size", [](Tile& t) { changeHeader(t, [](auto& h) { ++h.vertCount; }); },
     "counts make"},
};

// Engines sharing one data directory, so that each reads the cache file the one before wrote.
class NavigationTileCheckTest : public ::testing::Test {
protected:
    // The first engine finds an empty data directory, so its load bakes the mesh and writes the
    // cache file that the tests take apart.
    void SetUp() override {
        data = fs::temp_directory_path() / ("lurk-navmesh-tile-check-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, so that the first
        // file found in the cache is the one written here.
        fs::remove_all(data);
        auto first = engine();
        first->loadSceneText(scene(), "FloorObstacle.json");
        goodPath = pathAcross(*first);
        ASSERT_FALSE(goodPath.empty());
        cacheFile = fs::directory_iterator(data / "navmesh-cache")->path();
        // The cache file's name without its extension is the key in hexadecimal. Files written by
        // the tests need the same key to be picked up by a load.
        key = std::stoull(cacheFile.stem().string(), nullptr, 16);
        // The frame comes from the bake input of the loaded scene, not from the tile, so a tile is
        // held against something its own bytes cannot change.
        frame = tileFrameOf(readBakeInput(first->scene(), "FloorObstacle.json").config);
        std::string problem;
        good = *tileOfCacheFile(readBytes(cacheFile), key, frame, problem);
    }
    void TearDown() override { fs::remove_all(data); }

    // A new engine has no mesh in memory and a bake count of 0, so what it does on a load depends
    // on the cache file alone.
    std::unique_ptr<Engine> engine() {
        EngineOptions options;
        options.contentRoot = sourceDir() / "content";
        options.dataDirectory = data;
        options.readSceneIndex = false;
        return std::make_unique<Engine>(options);
    }
    static std::string scene() { return readBytes(sourceDir() / "tests/scenes/navigation/floor_obstacle.json"); }
    // Runs from corner to corner, so that the straight line would pass through the middle of the
    // floor where the obstacle stands.
    static std::vector<vec3> pathAcross(Engine& e) { return e.navigation().calculatePath({-4, 0, -4}, {4, 0, 4}); }

    fs::path data, cacheFile;
    uint64_t key = 0;
    TileFrame frame;
    Tile good;
    std::vector<vec3> goodPath;
};

TEST_F(NavigationTileCheckTest, ABakedTilePassesAndEveryDamagedFieldIsRefusedForWhatItIs) {
    ASSERT_EQ(tileProblem(good, frame), "") << "a bake's tile, in the frame of its input";
    const dtMeshHeader header = headerOf(good);
    ASSERT_GT(header.bvNodeCount, 0) << "the fixture has the parts the damages need";
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        // A fresh copy each time, so that damages do not pile up and hide one another.
        Tile tile = good;
        damage.apply(tile);
        // Guards the table itself: an edit that happened to write the value already there would
        // leave nothing to refuse.
        ASSERT_NE(tile, good);
        EXPECT_NE(tileProblem(tile, frame).find(damage.reported), std::string::npos) << tileProblem(tile, frame);
    }
}

// Written as a whole file with its checksum made anew over the damage, as by someone who means
// to mislead: the load must still refuse it, bake anew, walk, and leave a whole file behind.
TEST_F(NavigationTileCheckTest, ALoadRefusesADamagedTileWhoseChecksumMatchesAndBakesAnew) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        Tile tile = good;
        damage.apply(tile);
        ASSERT_TRUE(writeCachedTile(cacheFile, key, tile));

        // Made after the damaged file is in place, so the load has to read it.
        auto e = engine();
        e->loadSceneText(scene(), "FloorObstacle.json");
        ASSERT_EQ(e->navigation().bakeCount(), 1) << "the damaged tile was taken";
        // Exactly one line: the refusal is told once, and the new bake adds no complaint of its
        // own.
        ASSERT_EQ(e->log().lines().size(), 1u);
        const std::string& line = e->log().lines()[0];
        const std::string expected =
            cacheFile.string() + " is damaged (" + tileProblem(tile, frame) + "); baking the mesh anew";
        EXPECT_NE(line.find(expected), std::string::npos) << line;
        EXPECT_EQ(pathAcross(*e), goodPath);
        auto* walker = e->scene().find("Walker")->getComponent<NavigationAgent>();
        ASSERT_TRUE(walker->setDestination({4, 0, 4}));
        e->run(400, 0.02);
        EXPECT_LE(glm::distance(e->scene().find("Walker")->transform().position(), vec3(4, 0, 4)), 0.55f);

        // Equal byte for byte, so this also holds the bake to giving the same tile for the same
        // input each time.
        EXPECT_EQ(readBytes(cacheFile), cacheFileBytes(key, good)) << "the file was written again, whole";
    }
}

// A tile as Detour's builder makes one with off-mesh connections, which a bake does not: two
// squares 1 m apart, a two-way connection between them, and a one-way one leading out of the tile.
Tile tileWithConnections() {
    // Corners in grid cells, x, y, z each. At 0.1 m a cell the first square covers x from 0 to 1 m
    // and the second from 2 to 3 m, both with z from 0 to 1 m.
    const unsigned short verts[] = {0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0,
                                    20, 0, 0, 20, 0, 10, 30, 0, 10, 30, 0, 0};
    constexpr unsigned short none = 0xffff;
    // Each polygon takes twice nvp entries: six corners, then six neighbours. The value 0xffff
    // fills the unused corners and marks each edge as a plain border, so the squares are joined by
    // the connection alone.
    const unsigned short polys[] = {0, 1, 2, 3, none, none, none, none, none, none, none, none,
                                    4, 5, 6, 7, none, none, none, none, none, none, none, none};
    const unsigned short flags[] = {1, 1};
    const unsigned char areas[] = {0, 0};
    // Six numbers a connection, start point then end point. The first goes from (0.5, 0, 0.5) to
    // (2.5, 0, 0.5), in the other square; the second ends at z = 5, beyond the tile's upper bound
    // of 1.
    const float connectionEnds[] = {0.5f, 0, 0.5f, 2.5f, 0, 0.5f, 0.5f, 0, 0.8f, 0.5f, 0, 5.0f};
    const float radii[] = {0.3f, 0.3f};
    const unsigned char directions[] = {DT_OFFMESH_CON_BIDIR, 0};
    const unsigned char connectionAreas[] = {0, 0};
    const unsigned short connectionFlags[] = {1, 1};
    const unsigned int ids[] = {1, 2};
    dtNavMeshCreateParams params;
    // The parameters left unset count as absent or 0. With no detail mesh given, Detour makes a
    // simple one from the polygons, and the tile is placed at 0, 0.
    std::memset(&params, 0, sizeof params);
    params.verts = verts;
    params.vertCount = 8;
    params.polys = polys;
    params.polyFlags = flags;
    params.polyAreas = areas;
    params.polyCount = 2;
    params.nvp = 6;
    params.offMeshConVerts = connectionEnds;
    params.offMeshConRad = radii;
    params.offMeshConDir = directions;
    params.offMeshConAreas = connectionAreas;
    params.offMeshConFlags = connectionFlags;
    params.offMeshConUserID = ids;
    params.offMeshConCount = 2;
    params.walkableHeight = 2;
    params.walkableRadius = 0.3f;
    params.walkableClimb = 0.4f;
    const float bmin[] = {0, 0, 0}, bmax[] = {3, 1, 1};
    std::memcpy(params.bmin, bmin, sizeof bmin);
    std::memcpy(params.bmax, bmax, sizeof bmax);
    params.cs = 0.1f;
    params.ch = 0.1f;
    // One of the damages edits a leaf of this tree, so the tile has to have one.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) throw std::runtime_error("Detour made no tile");
    Tile tile(data, data + size);
    // The builder's buffer comes from Detour's allocator and has to go back to it; the tile keeps
    // its own copy.
    dtFree(data);
    return tile;
}

// The polygons of the walk from one square to the other, on Detour given `tile`.
std::vector<dtPolyRef> walkAcross(const Tile& tile) {
    // Allocated with dtAlloc because DT_TILE_FREE_DATA hands the buffer to the mesh, which frees
    // it with dtFree. If init fails the mesh has not taken it, and it is freed here.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(data, tile.data(), tile.size());
    NavMeshPtr mesh(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return {};
    }
    NavMeshQueryPtr query(dtAllocNavMeshQuery());
    query->init(mesh.get(), 64);
    const dtQueryFilter filter;
    // The extents are half sizes: the search around the start covers x from 0.3 to 0.7 m, well
    // inside the first square, and the one around the end lies as far inside the second.
    const float from[] = {0.5f, 0, 0.5f}, to[] = {2.5f, 0, 0.5f}, extents[] = {0.2f, 0.5f, 0.2f};
    // Stay 0 when no polygon is found near a point; findPath then gives no polygons and the result
    // is empty.
    dtPolyRef start = 0, end = 0;
    float nearest[3];
    query->findNearestPoly(from, extents, &filter, &start, nearest);
    query->findNearestPoly(to, extents, &filter, &end, nearest);
    std::vector<dtPolyRef> path(8);
    int count = 0;
    query->findPath(start, end, from, to, &filter, path.data(), &count, 8);
    path.resize(static_cast<size_t>(count));
    return path;
}

TEST(NavigationTileCheck, ConnectionsAsDetourBuildsThemPassAndTheirDamageIsRefused) {
    const Tile good = tileWithConnections();
    // The same numbers the tile is built with: 3 by 1 m from the origin, in cells of 0.1 m.
    const TileFrame frame{0, 0, 3, 1, 0.1f};
    ASSERT_EQ(headerOf(good).offMeshConCount, 2);
    ASSERT_EQ(tileProblem(good, frame), "");
    // Shows that the hand-built tile works in Detour itself, so accepting it is the right answer
    // and not a gap in the check.
    EXPECT_EQ(walkAcross(good).size(), 3u) << "square, connection, square";

    // The edits below leave the header alone, so this offset holds for each copy. Detour puts
    // connection polygons after the ground ones: the squares are polygons 0 and 1, the connections
    // 2 and 3, and 400 is past them all.
    const uint64_t connections = layoutOf(good).offMeshCons;
    const Damage damages[] = {
        {"a connection naming another connection's polygon",
         [&](Tile& t) { change<dtOffMeshConnection>(t, connections, 0, [](auto& c) { ++c.poly; }); },
         "is polygon 3, not its own polygon 2"},
        {"a connection naming a ground polygon",
         [&](Tile& t) { change<dtOffMeshConnection>(t, connections, 1, [](auto& c) { c.poly = 0; }); },
         "is polygon 0"},
        {"a connection past the polygons",
         [&](Tile& t) { change<dtOffMeshConnection>(t, connections, 1, [](auto& c) { c.poly = 400; }); },
         "is polygon 400"},
        {"a NaN end",
         [&](Tile& t) { change<dtOffMeshConnection>(t, connections, 0, [](auto& c) { c.pos[4] = kNaN; }); },
         "not finite"},
        {"a negative radius",
         [&](Tile& t) { change<dtOffMeshConnection>(t, connections, 1, [](auto& c) { c.rad = -1; }); }, "not finite"},
        {"an end on no side",
         [&](Tile& t) { change<dtOffMeshConnection>(t, connections, 1, [](auto& c) { c.side = 8; }); }, "on side 8"},
        {"a connection polygon of three corners",
         [](Tile& t) { changePolygon(t, 2, [](auto& p) { p.vertCount = 3; }); }, "3 corners, not 2"},
        {"a connection polygon with a neighbour",
         [](Tile& t) { changePolygon(t, 3, [](auto& p) { p.neis[1] = 1; }); }, "a connection has none"},
        {"a connection marked as ground",
         [](Tile& t) { changePolygon(t, 3, [](auto& p) { p.setType(DT_POLYTYPE_GROUND); }); }, "of type 0"},
        {"a BV leaf for a connection",
         [](Tile& t) { change<dtBVNode>(t, layoutOf(t).bvTree, firstBvNode(t, true), [](auto& n) { n.i = 2; }); },
         "a leaf for polygon 2"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Tile tile = good;
        damage.apply(tile);
        EXPECT_NE(tileProblem(tile, frame).find(damage.reported), std::string::npos) << tileProblem(tile, frame);
    }
}

}  // namespace
}  // namespace lurk
