/*
 * A first lookup leaves a null entry, which is filled with the uploaded mesh and reused
 * afterwards.
 */
#include "engine/render/gl_model_meshes.h"

#include "engine/model/model_data.h"

namespace lurk {

const GlMesh& GlModelMeshes::get(const ModelSurface& surface) {
    std::unique_ptr<GlMesh>& mesh = meshes_[&surface];
    if (!mesh) mesh = std::make_unique<GlMesh>(surface.mesh);
    return *mesh;
}

}  // namespace lurk
