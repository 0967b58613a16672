#pragma once
// A mesh as vertex and index lists, before it goes to the GPU: the primitives made in code and
// the meshes of models alike. Every triangle winds so that the cross product of its first two
// edges points the way its normals face (clockwise seen from there in the left-handed view).

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"

namespace lurk {

struct MeshVertex {
    vec3 position{0.0f};
    vec3 normal{0.0f, 1.0f, 0.0f};
    vec2 uv{0.0f};
    // Along the texture's u on the surface; w (+1 or -1) says which way its v runs from there:
    // v runs along w * cross(normal, tangent).
    vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};
};

// The most joints a skin may have: the vertex shader holds one matrix for each.
inline constexpr int kMostJoints = 64;

// Up to four joints of a skin move a vertex, each by its weight; the weights sum to 1.
struct VertexSkin {
    glm::u16vec4 joints{0};
    vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<VertexSkin> skin;   // one per vertex for a skinned mesh, else empty
};

// The box round every vertex; an empty mesh has an empty box at the origin.
Bounds meshBounds(const MeshData& mesh);

// Sets every vertex's tangent from the texture's directions over the triangles round it; where
// the texture has no direction (no uv, or uvs squeezed to a line) any direction at a right angle
// to the normal.
void computeTangents(MeshData& mesh);

}  // namespace lurk
