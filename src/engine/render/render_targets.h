#pragma once
// The offscreen pictures cameras with image effects draw into, kept from frame to frame and
// handed out again each frame. A RenderTexture's handle is 0 for the screen (the framebuffer
// bound when the frame began), else its place in the pool plus one.

#include <memory>
#include <vector>

#include "engine/render/gl.h"
#include "platform/render.h"

namespace lurk {

class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Every target is free again; `screen` is the framebuffer drawing to the screen.
    void beginFrame(GLuint screen, int width, int height);
    RenderTexture screen() const { return RenderTexture(width_, height_, 0); }
    // A free target of the screen's size, with a depth buffer.
    RenderTexture acquire();
    void release(const RenderTexture& texture);

    GLuint framebuffer(const RenderTexture& texture) const;
    // 0 for the screen, which cannot be read as a texture.
    GLuint colorTexture(const RenderTexture& texture) const;

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        bool inUse = false;
    };
    static void create(Target& target, int width, int height);
    static void destroy(Target& target);
    const Target* find(const RenderTexture& texture) const;

    GLuint screen_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Target> targets_;
};

}  // namespace lurk
