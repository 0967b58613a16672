#pragma once
// Where a skinned surface's joints put its vertices: the matrices the vertex shader is given, one
// per joint, and the same sum the shader does, for code that needs a skinned vertex on the CPU.

#include <vector>

#include "engine/render/mesh_data.h"
#include "platform/render.h"

namespace lurk {

// For each joint, its object's placement in the world times its inverse bind matrix: a vertex
// as the model's space held it at bind time goes where the joint now takes it. A joint whose
// object is gone leaves its vertices where the surface's own object would put them unskinned.
void skinMatrices(const MeshRenderer& renderer, std::vector<mat4>& out);

// A vertex moved by its joints, each by its weight: where the shader draws it.
vec3 skinnedPosition(const std::vector<mat4>& matrices, const vec3& position, const VertexSkin& skin);

}  // namespace lurk
