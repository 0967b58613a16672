#pragma once
// One mesh to draw in a frame, as the cameras' passes and the shadow pass take it: the renderer
// it comes from, the mesh on the GPU, where it stands, the sphere round it in the world that
// culling tests, and a skinned surface's joint matrices.

#include <span>

#include "engine/render/gl_mesh.h"
#include "platform/math.h"
#include "platform/render.h"

namespace lurk {

struct DrawItem {
    const MeshRenderer* renderer;
    const GlMesh* mesh;
    mat4 model;  // the identity for a skinned surface: its joints place it
    vec3 centre;
    float radius;
    bool castsShadow;  // opaque, lit and not told otherwise
    std::span<const mat4> joints;  // empty unless skinned (engine/model/skin_pose.h)
};

}  // namespace lurk
