#pragma once
// Draws what the Graphics service lists with OpenGL 3.3 core, on the context current when it is
// made (SDL's in the window, EGL's in tests) and into the framebuffer bound when a frame is drawn
// (the window's own, or a test's offscreen one).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl_blitter.h"
#include "engine/render/gl_textures.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/render_stats.h"
#include "engine/render/render_targets.h"
#include "engine/render/shadow_pass.h"

namespace lurk {

class Component;
class Engine;

class GlRenderer {
public:
    // Throws std::runtime_error when no OpenGL 3.3 context is current.
    explicit GlRenderer(Engine& engine);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Every enabled camera, lowest depth first, each over the last, with its clear flags and
    // culling mask. A camera whose object has image effects draws offscreen, hands the picture
    // through each effect in component order and puts the result on the screen. The shadows are
    // drawn first, once, for what the main camera sees.
    void drawFrame(int width, int height);
    // What the last frame drew, and which lights it shadowed.
    const RenderStats& stats() const { return stats_; }
    const ShadowPass& shadowPass() const { return shadows_; }
    // Off: no light casts a shadow, whatever the scene says (for measuring what they cost).
    void setShadowsEnabled(bool enabled) { shadowsEnabled_ = enabled; }
    // The bound framebuffer's pixels, RGBA8, top row first.
    std::vector<uint8_t> readPixels(int width, int height);

    // The current context's renderer and version, for a person to read: "llvmpipe (...), OpenGL 4.5 ...".
    static std::string contextDescription();

private:
    void drawCamera(Camera& camera, const RenderTexture& target, float aspect);
    void drawCameraWithEffects(Camera& camera, float aspect);
    void checkErrors();

    Engine& engine_;
    GlTextures textures_;
    RenderTargets targets_;
    GlBlitter blitter_;
    MeshPass meshes_;
    ShadowPass shadows_;
    RenderStats stats_;
    bool shadowsEnabled_ = true;
    std::vector<Camera*> cameras_;
    std::vector<Component*> effects_;
    bool reportedGlError_ = false;
};

}  // namespace lurk
