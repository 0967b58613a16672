/*
 * Works out what a mesh's lists leave implicit: the box round its vertices and a tangent for each
 * vertex. Tangents are gathered triangle by triangle, then made perpendicular to the vertex's
 * normal, so positions, uvs, unit normals and valid indices must be in place first.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace lurk {

Bounds meshBounds(const MeshData& mesh) {
    if (mesh.vertices.empty()) return {};
    vec3 low = mesh.vertices[0].position, high = low;
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

namespace {
// Any unit direction at a right angle to `normal`.
vec3 anyPerpendicular(const vec3& normal) {
    // The cross product of parallel vectors is zero, so a normal near the x axis is crossed with y
    // instead.
    const vec3 other = std::abs(normal.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    return glm::normalize(glm::cross(other, normal));
}
}  // namespace

void computeTangents(MeshData& mesh) {
    const size_t n = mesh.vertices.size();
    std::vector<vec3> alongU(n, vec3(0.0f)), alongV(n, vec3(0.0f));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        const MeshVertex &a = mesh.vertices[ia], &b = mesh.vertices[ib], &c = mesh.vertices[ic];
        const vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        const vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        // The uvs enclose no area here, so they give no direction.
        if (std::abs(det) < 1e-12f) continue;
        // Larger triangles count for more: the directions are left unnormalised, scaled by area.
        const float sign = det > 0.0f ? 1.0f : -1.0f;
        const vec3 u = (e1 * d2.y - e2 * d1.y) * sign;
        const vec3 v = (e2 * d1.x - e1 * d2.x) * sign;
        for (uint32_t k : {ia, ib, ic}) {
            alongU[k] += u;
            alongV[k] += v;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        MeshVertex& vertex = mesh.vertices[k];
        const vec3 normal = vertex.normal;
        vec3 t = alongU[k] - normal * glm::dot(normal, alongU[k]);
        // Written as a negated comparison so that a NaN also takes the fallback.
        if (!(glm::dot(t, t) > 1e-20f)) {
            vertex.tangent = vec4(anyPerpendicular(normal), 1.0f);
            continue;
        }
        t = glm::normalize(t);
        // Mirrored uvs make v run against cross(normal, t), which w = -1 records.
        const float w = glm::dot(glm::cross(normal, t), alongV[k]) < 0.0f ? -1.0f : 1.0f;
        vertex.tangent = vec4(t, w);
    }
}

}  // namespace lurk
