#pragma once
// Image effects on the GPU: draws one picture into another through a post shader chosen by the
// material's shader name: "copy", "grayscale" (float "amount", 1), "vignette" (floats
// "intensity", 0.5, and "smoothness", 0.5), "noise" (float "amount", 0.1; moves with time) and
// "tint" (colour "color", else the material's colour). Any other shader name is a fragment
// shader of the content, shaders/NAME.frag (GLSL 3.30: it reads the picture from the sampler
// "uSource" at "vUv", and may read "time" and "size"). Named floats, colours and textures of the
// material set the shader's uniforms of the same names. A shader that is missing or does not
// compile is logged once and copies.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_targets.h"
#include "platform/render.h"

namespace lurk {

class GlTextures;
class Log;

class GlBlitter {
public:
    GlBlitter(RenderTargets& targets, GlTextures& textures, std::filesystem::path shaderFolder, Log& log);
    ~GlBlitter();
    GlBlitter(const GlBlitter&) = delete;
    GlBlitter& operator=(const GlBlitter&) = delete;

    // `seconds` drives the shaders that move ("noise").
    void blit(const RenderTexture& source, const RenderTexture& destination, const Material* material, float seconds);
    // Pixel for pixel, no shader (both the same size).
    void copy(const RenderTexture& source, const RenderTexture& destination);

private:
    void draw(GLuint sourceTexture, const RenderTexture& destination, const Material* material, float seconds);
    GlProgram& program(const std::string& shader);
    std::unique_ptr<GlProgram> loadProgram(const std::string& shader);

    RenderTargets& targets_;
    GlTextures& textures_;
    std::filesystem::path shaderFolder_;
    Log& log_;
    GLuint emptyVertexArray_ = 0;  // core GL draws only with a vertex array bound
    std::map<std::string, std::unique_ptr<GlProgram>> programs_;
    std::set<std::string> reported_;
};

}  // namespace lurk
