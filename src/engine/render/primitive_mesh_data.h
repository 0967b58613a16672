#pragma once
// The primitive meshes as vertex and index lists, made in code at the unit sizes MeshRenderer
// documents. Every triangle winds clockwise seen from the side its normal points to, the front
// face of a left-handed view.

#include "engine/render/mesh_data.h"
#include "platform/render.h"

namespace lurk {

MeshData primitiveMeshData(PrimitiveMesh mesh);

}  // namespace lurk
