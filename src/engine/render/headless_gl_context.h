#pragma once
// An OpenGL 3.3 core context with no window, through EGL's surfaceless platform (Mesa's llvmpipe
// on a machine with no display), drawing into an offscreen framebuffer of a fixed size. For tests
// and benchmarks: the renderer draws into whatever framebuffer is bound, this one.

#include <string>

#include "engine/render/gl.h"

namespace lurk {

class HeadlessGlContext {
public:
    // Throws std::runtime_error saying which step failed when no context can be made.
    HeadlessGlContext(int width, int height);
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint framebuffer() const { return framebuffer_; }
    // "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6"
    std::string description() const;

private:
    void release();

    void* display_ = nullptr;
    void* context_ = nullptr;
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

}  // namespace lurk
