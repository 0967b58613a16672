#pragma once
// The GPU copies of models' surfaces, each made when first drawn. Models stay loaded for the run,
// so a surface is known by where it is.

#include <memory>
#include <unordered_map>

#include "engine/render/gl_mesh.h"

namespace lurk {

struct ModelSurface;

class GlModelMeshes {
public:
    const GlMesh& get(const ModelSurface& surface);

private:
    std::unordered_map<const ModelSurface*, std::unique_ptr<GlMesh>> meshes_;
};

}  // namespace lurk
