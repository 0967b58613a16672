#pragma once
// One mesh to draw in a frame, as the cameras' passes and the shadow pass take it: the renderer
// it comes from, the mesh on the GPU, where it stands, and the sphere round it in the world that
// culling tests.

#include "engine/render/gl_mesh.h"
#include "platform/math.h"
#include "platform/render.h"

namespace lurk {

struct DrawItem {
    const MeshRenderer* renderer;
    const GlMesh* mesh;
    mat4 model;
    vec3 centre;
    float radius;
    bool castsShadow;  // opaque, lit and not told otherwise
};

}  // namespace lurk
