#pragma once
// One camera's view of the meshes: opaque ones first, then those with a colour's alpha below 1,
// farthest first and blended. "lit" meshes take light from the up to eight lights nearest them,
// the ambient light and the fog; "unlit" ones show their colour and take only the fog. A mesh is
// a primitive or a model's surface, skinned on the GPU by its joints.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/gl_mesh.h"
#include "engine/render/gl_model_meshes.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_textures.h"
#include "engine/render/mesh_bounds.h"
#include "platform/render.h"

namespace lurk {

class Light;
class Log;

class MeshPass {
public:
    MeshPass(GlTextures& textures, Log& log);

    void draw(const Camera& camera, float aspect, const std::vector<MeshRenderer*>& renderers,
              const std::vector<Light*>& lights, const RenderSettings& settings);

private:
    struct Item {
        const MeshRenderer* renderer;
        mat4 model;             // the identity for a skinned surface: its joints place it
        BoundingSphere bounds;  // in the world
        float distance;         // from the camera to the bounds' centre
    };
    // A light as the shader takes it (see the mesh fragment shader).
    struct LightData {
        vec4 position;
        vec4 direction;
        vec4 color;
    };
    void drawItem(const Item& item);
    const GlMesh& meshOf(const MeshRenderer& renderer);
    void useLights(const vec3& position, float radius);

    GlTextures& textures_;
    Log& log_;
    GlProgram program_;
    std::array<std::unique_ptr<GlMesh>, 6> meshes_;
    GlModelMeshes modelMeshes_;
    std::vector<mat4> joints_;
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    std::vector<LightData> lights_;
    std::vector<std::pair<float, const LightData*>> nearest_;
    std::set<std::string> reported_;

    struct Uniforms {
        GLint model, normalMatrix, viewProjection, color, texture, emission, lit, ambient;
        GLint lightCount, lightPosition, lightDirection, lightColor;
        GLint fog, fogColor, fogDensity, cameraPosition;
        GLint handedness, normalMap, hasNormalMap, skinned, joints, metallic, roughness;
    } at_{};
};

}  // namespace lurk
