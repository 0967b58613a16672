#pragma once
// The primitive meshes as vertex and index lists, made in code at the unit sizes MeshRenderer
// documents. Every triangle winds clockwise seen from the side its normal points to, the front
// face of a left-handed view.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace lurk {

struct MeshVertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

MeshData primitiveMeshData(PrimitiveMesh mesh);

}  // namespace lurk
