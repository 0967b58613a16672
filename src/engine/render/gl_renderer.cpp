/*
 * Draws a frame into whatever framebuffer the caller has bound. drawFrame() gathers the meshes,
 * updates the shadows from them, then draws the cameras from the lowest depth up: straight to the
 * screen or, when a camera's object has active image effects, through off-screen pictures. The
 * constructor registers the blitter with the engine's graphics and the destructor takes it back.
 * The caller's framebuffer is bound again at the end, so readPixels() can follow drawFrame() and
 * read the same picture.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "engine/model/model_data.h"
#include "platform/registry.h"

namespace lurk {

namespace {

// Passes the engine through once a context is known to be current: every member below needs one.
Engine& withContext(Engine& engine) {
    if (!glGetString(GL_VERSION)) throw std::runtime_error("the renderer needs a current OpenGL context");
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Major and minor make one number to compare: 3.3 gives 33 and passes, 3.2 gives 32 and
    // throws.
    if (major * 10 + minor < 33) {
        throw std::runtime_error("the renderer needs OpenGL 3.3 core; the context is " + std::to_string(major) + "." +
                                 std::to_string(minor));
    }
    return engine;
}

GLuint boundFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

// glClear() obeys the scissor box and the depth mask, so both are reset first; otherwise part of
// the target, or its depth, could keep old values.
void clear(const Camera& camera) {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClear::Skybox:  // no sky is drawn: the background colour stands in for it
        case CameraClear::SolidColor: {
            const vec4& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
}

}  // namespace

// Members are initialized in the order they are declared, so engine_ has to be declared before
// those that use GL for withContext() to check in time.
GlRenderer::GlRenderer(Engine& engine)
    : engine_(withContext(engine)),
      textures_(engine.assets().root() / "textures", engine.log(),
                [&engine](const std::string& model, size_t index) -> const ModelImage* {
                    // Null when there is no such model or the index is past its images.
                    const ModelData* data = engine.assets().model(model);
                    return data && index < data->images.size() ? &data->images[index] : nullptr;
                }),
      blitter_(targets_, textures_, engine.assets().root() / "shaders", engine.log()),
      meshes_(textures_, engine.log()) {
    EngineSide::setBlitter(engine_.graphics(),
                           [this](RenderTexture& source, RenderTexture& destination, const Material* material) {
                               blitter_.blit(source, destination, material, engine_.time().realTime());
                           });
}

// The registered function holds this renderer's address, so it must not stay behind when the
// renderer goes.
GlRenderer::~GlRenderer() { EngineSide::setBlitter(engine_.graphics(), nullptr); }

std::string GlRenderer::contextDescription() {
    return std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", OpenGL " +
           reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

void GlRenderer::drawFrame(int width, int height) {
    if (width <= 0 || height <= 0) return;  // a minimised window
    // Asked for before anything below binds another framebuffer; it need not be framebuffer 0.
    const GLuint screen = boundFramebuffer();
    targets_.beginFrame(screen, width, height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    stats_ = {};
    const Graphics& graphics = engine_.graphics();
    // Has to come first: the shadow pass takes the items gathered here, and drawCamera() draws
    // from the same meshes_.
    meshes_.collect(graphics.meshRenderers());
    shadows_.update(meshes_.items(), graphics.lights(), graphics.mainCamera(), aspect, graphics.settings().shadows,
                    shadowsEnabled_, stats_);

    cameras_ = graphics.cameras();
    // Later cameras draw over earlier ones. The sort is stable, so depths 1, 0, 0 give the two
    // zeros in their listed order and then the 1.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Without a camera nothing else clears the target, and its old contents would stay.
    if (cameras_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras_) {
        effects_.clear();
        for (const auto& c : camera->object().components()) {
            // Effects are kept in component order, which is the order they are applied in.
            if (c->type() && c->type()->rendersImage && c->isActiveAndEnabled() && !c->isDestroyPending()) {
                effects_.push_back(c.get());
            }
        }
        if (effects_.empty()) {
            drawCamera(*camera, targets_.screen(), aspect);
        } else {
            drawCameraWithEffects(*camera, aspect);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    checkErrors();
}

void GlRenderer::drawCamera(Camera& camera, const RenderTexture& target, float aspect) {
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer(target));
    glViewport(0, 0, target.width(), target.height());
    clear(camera);
    const Graphics& graphics = engine_.graphics();
    meshes_.draw(camera, aspect, graphics.lights(), graphics.settings(), shadows_, stats_);
}

// Draws the camera into an off-screen picture and hands it from effect to effect, each reading the
// last result and writing a new one; the final picture is copied to the screen.
void GlRenderer::drawCameraWithEffects(Camera& camera, float aspect) {
    const RenderTexture screen = targets_.screen();
    RenderTexture picture = targets_.acquire();
    // A camera that keeps what is behind it draws over the cameras before it, here as on screen.
    if (camera.clearFlags == CameraClear::Depth || camera.clearFlags == CameraClear::Nothing) {
        blitter_.copy(screen, picture);
    }
    drawCamera(camera, picture, aspect);
    for (Component* effect : effects_) {
        RenderTexture next = targets_.acquire();
        // An effect that draws nothing shows black, not a stale picture of an earlier frame.
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer(next));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        effect->onRenderImage(picture, next);
        // Released before the next round acquires one, so this loop holds two pictures at most,
        // however many effects there are.
        targets_.release(picture);
        picture = next;
    }
    blitter_.copy(picture, screen);
    targets_.release(picture);
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // glReadPixels() uses the read binding, so that is pointed at the framebuffer bound for
    // drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, boundFramebuffer());
    // Rows must be packed tight to fit the buffer: a width of 3 takes 12 bytes, which an alignment
    // of 8 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> pixels(bottomUp.size());
    // GL gives the bottom row first and the result starts at the top: with a height of 3, row 0
    // comes from row 2.
    for (int y = 0; y < height; ++y) std::memcpy(&pixels[y * row], &bottomUp[(height - 1 - y) * row], row);
    return pixels;
}

void GlRenderer::checkErrors() {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    // GL can hold several error flags; the rest are cleared so that they are not taken for errors
    // of the next frame.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (reportedGlError_) return;
    reportedGlError_ = true;
    engine_.log().write("OpenGL error " + std::to_string(error) + " while drawing a frame (reported once)");
}

}  // namespace lurk
