#include "engine/navigation/navmesh_tile_check.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/Recast.h>

namespace lurk {

namespace {

// Farther than any level, and near enough that the squared distances Detour takes across a tile
// stay finite: its search for a polygon's nearest detail edge reads a null pointer when every
// distance it finds is infinite.
constexpr float kFarthest = 1e12f;

// Detour's polygon references give the polygon index 20 bits when they are 64-bit, and a
// 32-bit reference with more would leave too few for the salt (dtNavMesh::init refuses it).
constexpr int kMostPolygons = 1 << 20;

// A detail triangle with any of these set has an edge on its polygon's boundary; Detour's
// nearest point from outside a polygon searches those edges only, and reads a null pointer when
// there are none.
constexpr unsigned char kAnyBoundaryEdge =
    DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;

// The sine of the largest angle by which a polygon's corner may turn back: float rounding of a
// straight corner's vertices, and far too little for Detour's ray cast to go round in a circle.
constexpr double kMostTurnBack = 1e-3;

// Tile sides run 0 to 7 round a tile (dtNavMesh::connectExtLinks, dtOppositeTile); an
// off-mesh connection whose end lies in its own tile has this one.
constexpr int kSides = 8;
constexpr unsigned char kInsideTile = 0xff;

bool isNear(float v) { return std::fabs(v) <= kFarthest; }  // false for NaN too

bool isNearPoint(const float* p) { return isNear(p[0]) && isNear(p[1]) && isNear(p[2]); }

std::string number(uint64_t n) { return std::to_string(n); }

// The checks, in the order their data depends on one another: the header's counts first (they
// lay the arrays out), the polygons next (the detail meshes are read by their corner counts),
// the link count last (it counts what the others walked).
class TileCheck {
public:
    TileCheck(std::span<const unsigned char> tile, const dtMeshHeader& header, const TileLayout& layout,
              const TileFrame& frame)
        : tile_(tile), h_(header), layout_(layout), frame_(frame) {}

    std::string problem() {
        for (auto check : {&TileCheck::headerProblem, &TileCheck::vertexProblem, &TileCheck::polygonProblem,
                           &TileCheck::shapeProblem, &TileCheck::detailProblem, &TileCheck::bvTreeProblem,
                           &TileCheck::offMeshProblem, &TileCheck::linkCountProblem}) {
            if (std::string found = (this->*check)(); !found.empty()) {
                return found;
            }
        }
        return {};
    }

private:
    template <class T>
    T item(uint64_t part, uint64_t index) const {
        T value;
        std::memcpy(&value, tile_.data() + part + index * sizeof(T), sizeof value);
        return value;
    }
    dtPoly polygon(uint64_t i) const { return item<dtPoly>(layout_.polys, i); }

    std::string headerProblem() {
        if (h_.x != 0 || h_.y != 0 || h_.layer != 0) {
            return "it is placed at tile " + std::to_string(h_.x) + ", " + std::to_string(h_.y) + " on layer " +
                   std::to_string(h_.layer) + ", not as a mesh's single tile at 0, 0 on layer 0";
        }
        if (h_.polyCount == 0 || h_.polyCount > kMostPolygons) {
            return "it has " + number(h_.polyCount) + " polygons; a tile has 1 to " + number(kMostPolygons);
        }
        // Ground polygons first, then one polygon for each off-mesh connection; the detail meshes
        // are the ground polygons', and a BV tree has two nodes for each of them.
        if (h_.offMeshConCount > h_.polyCount || h_.offMeshBase != h_.polyCount - h_.offMeshConCount) {
            return "its off-mesh connections start at polygon " + number(h_.offMeshBase) + ", but " +
                   number(h_.offMeshConCount) + " of its " + number(h_.polyCount) + " polygons are connections";
        }
        groundPolygons_ = h_.offMeshBase;
        if (h_.detailMeshCount != h_.offMeshBase) {
            return "it has " + number(h_.detailMeshCount) + " detail meshes for " + number(groundPolygons_) +
                   " ground polygons";
        }
        if (h_.bvNodeCount != 0 && h_.bvNodeCount != 2 * h_.offMeshBase) {
            return "its BV tree has " + number(h_.bvNodeCount) + " nodes for " + number(groundPolygons_) +
                   " ground polygons, not twice as many";
        }
        for (float size : {h_.walkableHeight, h_.walkableRadius, h_.walkableClimb}) {
            if (!(size >= 0.0f) || !isNear(size)) {
                return "its agent's height, radius or climb is not a size";
            }
        }
        // Copies of the bake's numbers (Detour's builder takes the scale as 1 / cell size), so
        // equal to the bit.
        if (h_.bmin[0] != frame_.minX || h_.bmin[2] != frame_.minZ || h_.bmax[0] != frame_.maxX ||
            h_.bmax[2] != frame_.maxZ || h_.bvQuantFactor != 1.0f / frame_.cellSize) {
            return "its bounds across or its cell size are not those of this bake";
        }
        if (!isNear(h_.bmin[1]) || !isNear(h_.bmax[1]) || !(h_.bmin[1] <= h_.bmax[1])) {
            return "its bounds up are not an ordered range of finite heights";
        }
        return {};
    }

    std::string vertexProblem() {
        for (int i = 0; i < h_.vertCount; ++i) {
            const auto v = item<std::array<float, 3>>(layout_.verts, i);
            if (!isNearPoint(v.data())) {
                return "vertex " + number(i) + " is not a finite point";
            }
        }
        for (int i = 0; i < h_.detailVertCount; ++i) {
            const auto v = item<std::array<float, 3>>(layout_.detailVerts, i);
            if (!isNearPoint(v.data())) {
                return "detail vertex " + number(i) + " is not a finite point";
            }
        }
        return {};
    }

    std::string polygonProblem() {
        for (uint64_t i = 0; i < static_cast<uint64_t>(h_.polyCount); ++i) {
            const dtPoly p = polygon(i);
            const bool ground = i < groundPolygons_;
            const auto name = [i] { return "polygon " + number(i); };
            if (p.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION)) {
                return name() + " is of type " + number(p.getType()) + ", not " +
                       (ground ? "ground (the first " + number(groundPolygons_) + " are)" : "an off-mesh connection");
            }
            const int least = ground ? 3 : 2, most = ground ? DT_VERTS_PER_POLYGON : 2;
            if (p.vertCount < least || p.vertCount > most) {
                return name() + " has " + number(p.vertCount) + " corners, not " + number(least) +
                       (least == most ? "" : " to " + number(most));
            }
            for (int j = 0; j < p.vertCount; ++j) {
                if (p.verts[j] >= h_.vertCount) {
                    return name() + "'s corner " + number(j) + " is vertex " + number(p.verts[j]) + ", past the " +
                           number(h_.vertCount) + " vertices";
                }
                if (std::string found = neighbourProblem(p.neis[j], ground); !found.empty()) {
                    return name() + "'s edge " + number(j) + " " + found;
                }
            }
            if (ground) {
                edges_ += p.vertCount;
            }
        }
        return {};
    }

    // An edge is a wall (0), a neighbour within the tile (its index + 1: a ground polygon), or
    // a portal to the tile on one of its sides; a connection's two ends have no edges.
    std::string neighbourProblem(unsigned short neighbour, bool ground) {
        if (neighbour == 0) {
            return {};
        }
        if (!ground) {
            return "has neighbour " + number(neighbour) + "; a connection has none";
        }
        if (neighbour & DT_EXT_LINK) {
            const int side = neighbour & ~DT_EXT_LINK;
            if (side >= kSides) {
                return "leads out of the tile on side " + number(side) + "; there are " + number(kSides);
            }
            ++portals_;
            return {};
        }
        if (neighbour > groundPolygons_) {
            return "has neighbour " + number(neighbour - 1) + ", past the " + number(groundPolygons_) +
                   " ground polygons";
        }
        return {};
    }

    // Detour's ray cast walks from polygon to polygon through the edge the ray leaves by, with
    // no bound on the steps: on polygons that are not convex, wound the other way, or whose
    // neighbours do not share their edge, it can walk in a circle for ever (and the crowd casts
    // rays every frame). On convex polygons all wound alike, each neighbour sharing the edge
    // with its corners the other way round, the ray leaves every polygon ahead of where it came
    // in and never turns back.
    std::string shapeProblem() {
        // Corners on the bake's grid are rounded to floats, so a straight corner may turn back by
        // that much; never by more than a hair of an angle, whatever the bounds claim.
        const double rounding = 4.0 * std::numeric_limits<float>::epsilon() * largestCoordinate();
        for (uint64_t i = 0; i < groundPolygons_; ++i) {
            const dtPoly p = polygon(i);
            const auto name = [i] { return "polygon " + number(i); };
            const int n = p.vertCount;
            Corner corners[DT_VERTS_PER_POLYGON];
            for (int j = 0; j < n; ++j) {
                const auto v = item<std::array<float, 3>>(layout_.verts, p.verts[j]);
                corners[j] = {v[0], v[2]};
            }
            double area = 0.0;
            for (int j = 0; j < n; ++j) {
                const Corner &a = corners[j], &b = corners[(j + 1) % n], &c = corners[(j + 2) % n];
                const double turn = turnOf(a, b, c);
                if (turn < 0.0) {
                    const double ab = lengthOf(a, b), bc = lengthOf(b, c);
                    if (turn < -std::min(rounding * (ab + bc), kMostTurnBack * ab * bc)) {
                        return name() + " turns the wrong way at corner " + number((j + 1) % n) +
                               " (it is not convex, or is wound against Detour's order)";
                    }
                }
                area += turnOf(corners[0], b, c);
            }
            if (!(area > 0.0)) {
                return name() + " has no area";
            }
            for (int j = 0; j < p.vertCount; ++j) {
                const unsigned short neighbour = p.neis[j];
                if (neighbour != 0 && !(neighbour & DT_EXT_LINK) &&
                    !sharesEdge(neighbour - 1u, static_cast<unsigned short>(i + 1), p.verts[(j + 1) % p.vertCount],
                                p.verts[j])) {
                    return name() + "'s edge " + number(j) + " has neighbour " + number(neighbour - 1) +
                           ", which does not have that edge with it";
                }
            }
        }
        return {};
    }

    struct Corner {
        double x, z;
    };
    // Above 0 where a, b, c turn as Detour's polygons do (its dtTriArea2D, in doubles).
    static double turnOf(const Corner& a, const Corner& b, const Corner& c) {
        return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
    }
    static double lengthOf(const Corner& a, const Corner& b) {
        return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
    }
    double largestCoordinate() const {
        double largest = 0.0;
        for (int k = 0; k < 3; ++k) {
            largest = std::max({largest, std::fabs(double{h_.bmin[k]}), std::fabs(double{h_.bmax[k]})});
        }
        return largest;
    }
    // Whether ground polygon `k` has an edge from `from` to `to` whose neighbour is `neighbour`.
    bool sharesEdge(uint64_t k, unsigned short neighbour, unsigned short from, unsigned short to) const {
        const dtPoly p = polygon(k);
        for (int q = 0; q < p.vertCount; ++q) {
            if (p.neis[q] == neighbour && p.verts[q] == from && p.verts[(q + 1) % p.vertCount] == to) {
                return true;
            }
        }
        return false;
    }

    std::string detailProblem() {
        for (uint64_t i = 0; i < groundPolygons_; ++i) {
            const dtPolyDetail d = item<dtPolyDetail>(layout_.detailMeshes, i);
            const auto name = [i] { return "polygon " + number(i) + "'s detail mesh"; };
            if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h_.detailVertCount)) {
                return name() + "'s " + number(d.vertCount) + " vertices from " + number(d.vertBase) +
                       " run past the " + number(h_.detailVertCount) + " detail vertices";
            }
            // Detour takes a polygon's height from its detail triangles and reads a null pointer
            // when it has none.
            if (d.triCount == 0) {
                return name() + " has no triangles";
            }
            if (uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h_.detailTriCount)) {
                return name() + "'s " + number(d.triCount) + " triangles from " + number(d.triBase) +
                       " run past the " + number(h_.detailTriCount) + " detail triangles";
            }
            // A triangle's corner is one of the polygon's own corners, then one of its detail vertices.
            const int corners = polygon(i).vertCount + d.vertCount;
            bool boundary = false;
            for (uint64_t t = d.triBase; t < uint64_t{d.triBase} + d.triCount; ++t) {
                const auto triangle = item<std::array<unsigned char, 4>>(layout_.detailTris, t);
                for (int k = 0; k < 3; ++k) {
                    if (triangle[k] >= corners) {
                        return name() + "'s triangle " + number(t) + " has corner " + number(triangle[k]) +
                               ", past its " + number(corners) + " corners";
                    }
                }
                boundary = boundary || (triangle[3] & kAnyBoundaryEdge) != 0;
            }
            if (!boundary) {
                return name() + " has no triangle edge on the polygon's boundary";
            }
        }
        return {};
    }

    // Detour walks the tree front to back: a node with an index >= 0 is a leaf for that ground
    // polygon; one below 0 is the negated number of nodes its subtree spans, to skip it.
    std::string bvTreeProblem() {
        for (int j = 0; j < h_.bvNodeCount; ++j) {
            const int index = item<dtBVNode>(layout_.bvTree, j).i;
            if (index >= 0 && static_cast<uint64_t>(index) >= groundPolygons_) {
                return "BV-tree node " + number(j) + " is a leaf for polygon " + number(index) + ", past the " +
                       number(groundPolygons_) + " ground polygons";
            }
            if (index < 0 && j - static_cast<int64_t>(index) > h_.bvNodeCount) {
                return "BV-tree node " + number(j) + " skips " + number(-static_cast<int64_t>(index)) +
                       " nodes, past the " + number(h_.bvNodeCount) + " of the tree";
            }
        }
        return {};
    }

    std::string offMeshProblem() {
        for (int c = 0; c < h_.offMeshConCount; ++c) {
            const dtOffMeshConnection con = item<dtOffMeshConnection>(layout_.offMeshCons, c);
            const auto name = [c] { return "off-mesh connection " + number(c); };
            if (con.poly != h_.offMeshBase + c) {
                return name() + " is polygon " + number(con.poly) + ", not its own polygon " +
                       number(h_.offMeshBase + c);
            }
            if (!isNearPoint(con.pos) || !isNearPoint(con.pos + 3) || !(con.rad >= 0.0f) || !isNear(con.rad)) {
                return name() + "'s ends or radius are not finite";
            }
            if (con.side != kInsideTile && con.side >= kSides) {
                return name() + " ends on side " + number(con.side) + "; there are " + number(kSides);
            }
            connectionEndsInside_ += con.side == kInsideTile;
        }
        return {};
    }

    // As many links as Detour's builder reserves: one for each ground polygon's edge, two more
    // for each portal, two for each connection's start and two for each end inside the tile.
    // Detour writes the last link's slot at once, and runs out of links (leaving polygons
    // unconnected) when there are fewer.
    std::string linkCountProblem() {
        const uint64_t needed = edges_ + 2 * portals_ + 2 * (h_.offMeshConCount + connectionEndsInside_);
        if (static_cast<uint64_t>(h_.maxLinkCount) != needed) {
            return "it has room for " + number(h_.maxLinkCount) + " links; its polygons and connections make " +
                   number(needed);
        }
        return {};
    }

    std::span<const unsigned char> tile_;
    const dtMeshHeader& h_;
    const TileLayout& layout_;
    const TileFrame& frame_;
    uint64_t groundPolygons_ = 0;
    uint64_t edges_ = 0;
    uint64_t portals_ = 0;
    uint64_t connectionEndsInside_ = 0;
};

}  // namespace

std::optional<TileLayout> tileLayoutOf(const dtMeshHeader& header) {
    const int counts[] = {header.vertCount,      header.polyCount,      header.maxLinkCount,
                          header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                          header.bvNodeCount,     header.offMeshConCount, header.offMeshBase};
    for (int count : counts) {
        if (count < 0) {
            return std::nullopt;
        }
    }
    auto part = [](uint64_t bytes) { return (bytes + 3) & ~uint64_t{3}; };
    TileLayout at;
    at.verts = part(sizeof(dtMeshHeader));
    at.polys = at.verts + part(sizeof(float) * 3 * header.vertCount);
    at.links = at.polys + part(sizeof(dtPoly) * header.polyCount);
    at.detailMeshes = at.links + part(sizeof(dtLink) * header.maxLinkCount);
    at.detailVerts = at.detailMeshes + part(sizeof(dtPolyDetail) * header.detailMeshCount);
    at.detailTris = at.detailVerts + part(sizeof(float) * 3 * header.detailVertCount);
    at.bvTree = at.detailTris + part(4 * uint64_t(header.detailTriCount));
    at.offMeshCons = at.bvTree + part(sizeof(dtBVNode) * header.bvNodeCount);
    at.end = at.offMeshCons + part(sizeof(dtOffMeshConnection) * header.offMeshConCount);
    return at;
}

TileFrame tileFrameOf(const rcConfig& bake) {
    return {bake.bmin[0], bake.bmin[2], bake.bmax[0], bake.bmax[2], bake.cs};
}

std::string tileProblem(std::span<const unsigned char> tile, const TileFrame& frame) {
    dtMeshHeader header;
    if (tile.size() < sizeof header) {
        return "it is shorter than a tile's header";
    }
    std::memcpy(&header, tile.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        return "it is not a navigation mesh tile of this version";
    }
    // Detour lays the arrays out by the counts and takes the size as an int.
    const std::optional<TileLayout> layout = tileLayoutOf(header);
    if (!layout) {
        return "its header has a negative count";
    }
    if (layout->end != tile.size() || tile.size() > INT_MAX) {
        return "its header's counts make " + number(layout->end) + " bytes, not its " + number(tile.size());
    }
    return TileCheck(tile, header, *layout, frame).problem();
}

}  // namespace lurk
