#include "engine/render/primitive_mesh_data.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace lurk {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadius = 0.5f;
constexpr int kAround = 32;  // segments around a round mesh
constexpr int kRings = 16;   // from pole to pole of a sphere

using Surface = std::function<MeshVertex(float u, float v)>;

// A grid of cols x rows cells over u, v in 0..1, two triangles a cell, wound in any order:
// orient() fixes every winding from the normals afterwards.
void addGrid(MeshData& mesh, int cols, int rows, const Surface& at) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int row = 0; row <= rows; ++row) {
        for (int col = 0; col <= cols; ++col) {
            mesh.vertices.push_back(at(static_cast<float>(col) / cols, static_cast<float>(row) / rows));
        }
    }
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const uint32_t a = first + row * stride + col;
            const uint32_t b = a + 1, c = a + stride, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    }
}

// Drops the triangles that a pole or a cap's centre squeezed to nothing, and winds every other
// one clockwise seen from the side of its vertices' normals.
void orient(MeshData& mesh) {
    std::vector<uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const MeshVertex &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
        const vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(face, face) < 1e-14f) continue;
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    mesh.indices = std::move(kept);
}

vec3 around(float u) { return {std::sin(u * 2.0f * kPi), 0.0f, std::cos(u * 2.0f * kPi)}; }

// A round cap at height y facing `up` (+1 or -1), 1 m across.
void addCap(MeshData& mesh, float y, float up) {
    addGrid(mesh, kAround, 1, [=](float u, float v) {
        const vec3 p = around(u) * (kRadius * v) + vec3(0.0f, y, 0.0f);
        return MeshVertex{p, {0.0f, up, 0.0f}, {p.x + 0.5f, p.z + 0.5f}};
    });
}

// Latitudes from `from` to `to` (0 the top pole, 1 the bottom) of a sphere 1 m across centred
// at height y; the texture's v runs over vLow..vHigh.
void addSphereBand(MeshData& mesh, float from, float to, float y, int rings, float vHigh, float vLow) {
    addGrid(mesh, kAround, rings, [=](float u, float v) {
        const float latitude = (from + (to - from) * v) * kPi;
        const vec3 n = around(u) * std::sin(latitude) + vec3(0.0f, std::cos(latitude), 0.0f);
        return MeshVertex{n * kRadius + vec3(0.0f, y, 0.0f), n, {u, vHigh + (vLow - vHigh) * v}};
    });
}

MeshData box() {
    MeshData mesh;
    const vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const vec3 n = axes[axis] * side;
            const vec3 s = axes[(axis + 1) % 3], t = axes[(axis + 2) % 3];
            addGrid(mesh, 1, 1, [=](float u, float v) {
                return MeshVertex{n * 0.5f + s * (u - 0.5f) + t * (v - 0.5f), n, {u, v}};
            });
        }
    }
    return mesh;
}

MeshData cylinder() {
    MeshData mesh;
    addGrid(mesh, kAround, 1, [](float u, float v) {
        const vec3 n = around(u);
        return MeshVertex{n * kRadius + vec3(0.0f, 2.0f * v - 1.0f, 0.0f), n, {u, v}};
    });
    addCap(mesh, 1.0f, 1.0f);
    addCap(mesh, -1.0f, -1.0f);
    return mesh;
}

MeshData capsule() {
    // Two half spheres 1 m across on a 1 m straight middle: 2 m tall. v follows the height.
    MeshData mesh;
    addSphereBand(mesh, 0.0f, 0.5f, 0.5f, kRings / 2, 1.0f, 0.75f);
    addGrid(mesh, kAround, 1, [](float u, float v) {
        const vec3 n = around(u);
        return MeshVertex{n * kRadius + vec3(0.0f, v - 0.5f, 0.0f), n, {u, 0.25f + 0.5f * v}};
    });
    addSphereBand(mesh, 0.5f, 1.0f, -0.5f, kRings / 2, 0.25f, 0.0f);
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    addGrid(mesh, 10, 10, [](float u, float v) {
        return MeshVertex{{10.0f * u - 5.0f, 0.0f, 10.0f * v - 5.0f}, {0.0f, 1.0f, 0.0f}, {u, v}};
    });
    return mesh;
}

MeshData quad() {
    MeshData mesh;
    addGrid(mesh, 1, 1, [](float u, float v) {
        return MeshVertex{{u - 0.5f, v - 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}, {u, v}};
    });
    return mesh;
}

}  // namespace

MeshData primitiveMeshData(PrimitiveMesh kind) {
    MeshData mesh;
    switch (kind) {
        case PrimitiveMesh::Box: mesh = box(); break;
        case PrimitiveMesh::Sphere: addSphereBand(mesh, 0.0f, 1.0f, 0.0f, kRings, 1.0f, 0.0f); break;
        case PrimitiveMesh::Capsule: mesh = capsule(); break;
        case PrimitiveMesh::Cylinder: mesh = cylinder(); break;
        case PrimitiveMesh::Plane: mesh = plane(); break;
        case PrimitiveMesh::Quad: mesh = quad(); break;
    }
    orient(mesh);
    computeTangents(mesh);
    return mesh;
}

}  // namespace lurk
