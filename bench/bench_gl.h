#pragma once
// The OpenGL context the drawing benchmarks share: headless (EGL on Mesa's llvmpipe), drawing
// into an offscreen picture the size of the game's default window.

#include "engine/render/headless_gl_context.h"

namespace lurk {

inline constexpr int kBenchWidth = 1280;
inline constexpr int kBenchHeight = 720;
inline constexpr float kBenchAspect = static_cast<float>(kBenchWidth) / kBenchHeight;

// Made on first use, current from then on.
inline HeadlessGlContext& benchGlContext() {
    static HeadlessGlContext shared(kBenchWidth, kBenchHeight);
    return shared;
}

}  // namespace lurk
