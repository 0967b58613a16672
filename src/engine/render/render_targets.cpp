/*
 * Keeps a pool of screen-sized framebuffers, each with a colour texture and a depth renderbuffer,
 * that grows on demand and is reused from frame to frame. beginFrame comes first, since it records
 * the size and the screen framebuffer the other calls rely on; acquire then hands out targets and
 * release gives them back early. Handles are positions in the pool, and no entry is ever removed,
 * so a handle still finds its entry after the vector grows. The GL context must be current
 * whenever targets are made or destroyed.
 */
#include "engine/render/render_targets.h"

#include <stdexcept>

namespace lurk {

RenderTargets::~RenderTargets() {
    for (Target& target : targets_) destroy(target);
}

void RenderTargets::beginFrame(GLuint screen, int width, int height) {
    screen_ = screen;
    width_ = width;
    height_ = height;
    // Frees every target, so a handle kept from an earlier frame may name a picture that now
    // belongs to someone else.
    for (Target& target : targets_) {
        target.inUse = false;
        // A window that changed size makes the old pictures useless.
        if (target.width != width || target.height != height) {
            destroy(target);
            create(target, width, height);
        }
    }
}

RenderTexture RenderTargets::acquire() {
    size_t i = 0;
    while (i < targets_.size() && targets_[i].inUse) ++i;
    if (i == targets_.size()) {
        targets_.emplace_back();
        create(targets_.back(), width_, height_);
    }
    // Takes the first free slot: with slot 0 in use and slot 1 free, the handle is 2, because 0 is
    // kept for the screen.
    targets_[i].inUse = true;
    return RenderTexture(width_, height_, static_cast<unsigned>(i + 1));
}

void RenderTargets::release(const RenderTexture& texture) {
    // Releasing the screen, or a handle beyond the pool, does nothing.
    if (texture.handle() > 0 && texture.handle() <= targets_.size()) targets_[texture.handle() - 1].inUse = false;
}

// The pointer holds only until targets_ grows, so it is used at once and not stored.
const RenderTargets::Target* RenderTargets::find(const RenderTexture& texture) const {
    if (texture.handle() == 0 || texture.handle() > targets_.size()) return nullptr;
    return &targets_[texture.handle() - 1];
}

GLuint RenderTargets::framebuffer(const RenderTexture& texture) const {
    const Target* target = find(texture);
    return target ? target->framebuffer : screen_;
}

GLuint RenderTargets::colorTexture(const RenderTexture& texture) const {
    const Target* target = find(texture);
    return target ? target->color : 0;
}

void RenderTargets::create(Target& target, int width, int height) {
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Reserves storage only; the pixels are undefined until something clears or draws them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, which this texture lacks; without this line it
    // could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // Remembers the bound framebuffer, because acquire can create a target in the middle of a
    // frame and later drawing must not land in it.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    // Asks about the framebuffer now bound, so it comes before the old one is put back.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        destroy(target);
        throw std::runtime_error("an offscreen picture of " + std::to_string(width) + "x" + std::to_string(height) +
                                 " cannot be made (framebuffer status " + std::to_string(status) + ")");
    }
}

// GL ignores the name 0 when deleting, and the names are zeroed here, so destroying a target twice
// does nothing the second time.
void RenderTargets::destroy(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    target.framebuffer = target.color = target.depth = 0;
}

}  // namespace lurk
