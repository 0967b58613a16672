#pragma once
// One camera's view of the meshes: opaque ones first, then those with a colour's alpha below 1,
// farthest first and blended; a mesh wholly outside the camera's view is not drawn. "lit" meshes
// take light from the up to four lights nearest them, with their shadows, the ambient light and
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
#include "engine/render/mesh_programs.h"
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
    // The camera's, set on each program the first time it draws for the view.
    struct View {
        mat4 viewProjection{1.0f};
        vec3 eye{0.0f};
        const RenderSettings* settings = nullptr;
        const ShadowPass* shadows = nullptr;
        unsigned serial = 0;
    };
    void drawItem(const DrawItem& item);
    MeshPrograms::Program& use(const MeshShaderVariant& variant);
    const GlMesh& meshOf(const MeshRenderer& renderer);
    // The lights that reach a sphere, nearest first and at most kMostLights, those with
    // shadows before the rest.
    void chooseLights(const vec3& position, float radius);
    void uploadLights(const MeshPrograms::Uniforms& at);

    GlTextures& textures_;
    Log& log_;
    MeshPrograms programs_;
    MeshPrograms::Program* current_ = nullptr;
    View view_;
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
    std::vector<LightData> chosen_;
    int shadowedChosen_ = 0;
    std::set<std::string> reported_;
};

}  // namespace lurk
