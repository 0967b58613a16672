#pragma once
// The depth pictures the lights that cast shadows see, drawn before the cameras draw and read by
// the mesh shader (kShadowLookupGlsl). A frame shadows the lights that may light what the main
// camera sees, nearest first (a light twice as bright counting as half as far), as many as fit
// in kMostShadowViews views. A picture is drawn again only when its light or one of the meshes
// in its view moved or changed: a still lamp over still furniture costs nothing after its first
// frame.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/draw_item.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_sources.h"
#include "platform/render.h"

namespace lurk {

class Light;

class ShadowPass {
public:
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Chooses this frame's shadowed lights and brings their pictures up to date. Casters are
    // the items that cast shadows on the layers `viewer` sees. No viewer, or shadows not
    // `enabled`: no light has a shadow.
    void update(const std::vector<DrawItem>& items, const std::vector<Light*>& lights, const Camera* viewer,
                float aspect, const ShadowSettings& settings, bool enabled, RenderStats& stats);

    // Binds the pictures and sets the matrices of the program in use (kShadowLookupGlsl's).
    void use(GLint maps, GLint matrices) const;
    // The light's shadow as kShadowLookupGlsl takes it; 0 when it has none this frame.
    vec4 shadowOf(const Light& light) const;

private:
    struct Shadowed {
        const Light* light;
        vec4 shadow;
    };
    struct Candidate {
        float nearness;  // lower first
        const Light* light;
    };
    void choose(const std::vector<Light*>& lights, const Camera& viewer, float aspect);
    void allocate(int views, int resolution);
    // The views of a light from `first` on, and its shadow; false when they do not fit.
    bool addViews(const Light& light, int first, const Camera& viewer, float aspect, const ShadowSettings& settings,
                  vec4& shadow);
    void drawView(int view, RenderStats& stats);

    // Depth-only programs for meshes as placed and for skinned ones.
    struct DepthProgram {
        explicit DepthProgram(bool skinned);
        static GlProgram build(bool skinned);
        GlProgram gl;
        GLint model, viewProjection, joints;
    };
    DepthProgram depth_[2];
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int resolution_ = 0;
    int layers_ = 0;
    int views_ = 0;  // in use this frame
    std::array<mat4, kMostShadowViews> matrices_{};
    // What each layer holds: a hash of its view and of the casters drawn into it.
    std::array<uint64_t, kMostShadowViews> drawn_{};
    std::vector<Candidate> candidates_;
    std::vector<Shadowed> shadowed_;
    std::vector<const DrawItem*> casters_;
    std::vector<const DrawItem*> inView_;
};

}  // namespace lurk
