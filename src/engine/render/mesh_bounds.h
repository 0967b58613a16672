#pragma once
// Where a mesh renderer's mesh is in the world, as a sphere round all of it: for choosing the
// lights that reach it and the views that see it. Computed from the mesh's real extent (a
// model's vertices, or a skinned surface's joints and how far their vertices reach), with or
// without a window.

#include "platform/render.h"

namespace lurk {

struct BoundingSphere {
    vec3 centre{0.0f};
    float radius = 0.0f;
};

BoundingSphere worldBounds(const MeshRenderer& renderer);

}  // namespace lurk
