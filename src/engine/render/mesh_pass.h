#pragma once
// One camera's view of the meshes: opaque ones first, then those with a colour's alpha below 1,
// farthest first and blended; a mesh wholly outside the camera's view is not drawn. "lit" meshes
// take light from the up to eight lights nearest them, with their shadows, the ambient light and
// the fog; "unlit" ones show their colour and take only the fog. A mesh is a primitive or a
// model's surface, skinned on the GPU by its joints.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/gl_mesh.h"
#include "engine/render/gl_model_meshes.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_textures.h"
#include "engine/render/render_stats.h"
#include "platform/render.h"

namespace lurk {

class Light;
class Log;
class ShadowPass;

class MeshPass {
public:
    MeshPass(GlTextures& textures, Log& log);

    // This frame's items, from the renderers Graphics lists: once a frame, before the shadow
    // pass and the cameras.
    void collect(const std::vector<MeshRenderer*>& renderers);
    const std::vector<DrawItem>& items() const { return items_; }

    void draw(const Camera& camera, float aspect, const std::vector<Light*>& lights, const RenderSettings& settings,
              const ShadowPass& shadows, RenderStats& stats);

private:
    struct Sorted {
        const DrawItem* item;
        float distance;  // from the camera
    };
    // A light as the shader takes it (see the mesh fragment shader).
    struct LightData {
        vec4 position;
        vec4 direction;
        vec4 color;
        vec4 shadow;
    };
    void drawItem(const DrawItem& item);
    const GlMesh& meshOf(const MeshRenderer& renderer);
    void useLights(const vec3& position, float radius);

    GlTextures& textures_;
    Log& log_;
    GlProgram program_;
    std::array<std::unique_ptr<GlMesh>, 6> meshes_;
    GlModelMeshes modelMeshes_;
    std::vector<DrawItem> items_;
    std::vector<mat4> joints_;  // every skinned item's, one after another
    // Where each item's joints start in joints_ and how many; handed out once joints_ stops
    // growing. Kept, with the pose being worked out, so a steady frame allocates nothing.
    std::vector<std::pair<size_t, size_t>> poses_;
    std::vector<mat4> pose_;
    std::vector<Sorted> opaque_;
    std::vector<Sorted> blended_;
    std::vector<LightData> lights_;
    std::vector<std::pair<float, const LightData*>> nearest_;
    std::set<std::string> reported_;

    struct Uniforms {
        GLint model, normalMatrix, viewProjection, color, texture, emission, lit, ambient;
        GLint lightCount, lightPosition, lightDirection, lightColor, lightShadow, shadowMaps, shadowMatrix;
        GLint fog, fogColor, fogDensity, cameraPosition, shadowedLightCount;
        GLint handedness, normalMap, hasNormalMap, skinned, joints, metallic, roughness;
    } at_{};
};

}  // namespace lurk
