/*
 * Builds an OpenGL context through EGL without any window surface, then gives it a framebuffer
 * made of a colour and a depth-stencil renderbuffer. The constructor goes strictly in order:
 * display, API, context, making it current, and only then the GL calls, which need a current
 * context. It leaves that framebuffer bound, so drawing lands there until something else is bound.
 * Teardown runs the other way, GL objects first and the context last.
 */
#include "engine/render/headless_gl_context.h"

#include <cstdio>
#include <stdexcept>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace lurk {

namespace {

// Reads the EGL error before doing anything else, because eglGetError reports only the latest EGL
// call and clears the code as it does so.
[[noreturn]] void fail(const std::string& step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error("no headless OpenGL 3.3 core context: " + step + " failed (EGL error " + code +
                             "); Mesa's EGL and its drivers (libegl-mesa0, libgl1-mesa-dri) must be installed");
}

}  // namespace

HeadlessGlContext::HeadlessGlContext(int width, int height) : width_(width), height_(height) {
    // An extension function, so its address has to be asked for at run time and may be null.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) fail("finding eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) fail("opening the surfaceless display");
    if (!eglInitialize(display, nullptr, nullptr)) fail("eglInitialize");
    display_ = display;
    // EGL starts out with OpenGL ES as its current API, and eglCreateContext makes a context for
    // whichever API is bound, so this must come first.
    if (!eglBindAPI(EGL_OPENGL_API)) fail("eglBindAPI(OpenGL)");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No surface will ever be drawn to, so the context needs no framebuffer config to match.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        fail("eglCreateContext(3.3 core, no config)");
    }
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        fail("eglMakeCurrent(surfaceless)");
    }
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // A destructor does not run for an object whose constructor throws, so the cleanup is
        // called by hand.
        release();
        throw std::runtime_error("no headless OpenGL framebuffer of " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
}

HeadlessGlContext::~HeadlessGlContext() { release(); }

void HeadlessGlContext::release() {
    // A null context means there is nothing to free, which also makes a second call harmless.
    if (!context_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    auto display = static_cast<EGLDisplay>(display_);
    // A context that is still current is only marked for deletion, so it is let go of before it is
    // destroyed. The GL deletes above need it current and so come earlier.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised for the rest of the process (eglInitialize of it again does
    // nothing): terminating it would unload the driver, and loading it again costs more than a
    // test does.
    context_ = nullptr;
}

std::string HeadlessGlContext::description() const {
    const auto text = [](GLenum name) {
        // glGetString gives null when no context is current, and a std::string cannot be built
        // from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

}  // namespace lurk
