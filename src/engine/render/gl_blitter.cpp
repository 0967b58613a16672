/*
 * Draws a source picture over a destination with the fragment shader that the material names, or
 * with "copy" when there is no material. blit() sorts out the cases that cannot be drawn directly,
 * draw() sets the GL state and uniforms, and program() finds the shader, loading one of the
 * content on first use. Built-in and loaded programs share one map, where a null entry marks a
 * shader that failed to load.
 */
#include "engine/render/gl_blitter.h"

#include <stdexcept>

#include "engine/render/asset_name.h"
#include "engine/render/gl_textures.h"
#include "engine/render/shader_sources.h"
#include "platform/log.h"
#include "platform/whole_file.h"

namespace lurk {

namespace {

// A value for a uniform that the material may leave out; it counts only for the shader named in
// the same row.
struct FloatDefault {
    const char* shader;
    const char* name;
    float value;
};
constexpr int kMostTextureUnits = 16;  // what every OpenGL 3.3 fragment shader has

constexpr FloatDefault kFloatDefaults[] = {
    {"grayscale", "amount", 1.0f}, {"vignette", "intensity", 0.5f}, {"vignette", "smoothness", 0.5f},
    {"noise", "amount", 0.1f},
};

}  // namespace

GlBlitter::GlBlitter(RenderTargets& targets, GlTextures& textures, std::filesystem::path shaderFolder, Log& log)
    : targets_(targets), textures_(textures), shaderFolder_(std::move(shaderFolder)), log_(log) {
    glGenVertexArrays(1, &emptyVertexArray_);
    for (int i = 0; i < kPostShaderCount; ++i) {
        programs_[kPostShaders[i].name] =
            std::make_unique<GlProgram>(kPostShaders[i].name, kFullScreenVertexShader, kPostShaders[i].fragment);
    }
}

GlBlitter::~GlBlitter() { glDeleteVertexArrays(1, &emptyVertexArray_); }

// A failed load is stored as null, so the next call finds the entry and neither reads the file nor
// logs again. Null gives the "copy" program, which the constructor must have put in the map.
GlProgram& GlBlitter::program(const std::string& shader) {
    auto it = programs_.find(shader);
    if (it == programs_.end()) it = programs_.emplace(shader, loadProgram(shader)).first;
    return it->second ? *it->second : *programs_.at("copy");
}

// Null, logged, when the content has no such shader or it does not compile.
std::unique_ptr<GlProgram> GlBlitter::loadProgram(const std::string& shader) {
    const std::string place = "image effect shader \"" + shader + "\": ";
    // The name becomes part of a path below, so it has to pass before any file is looked for:
    // "../x" stops here.
    if (!isAssetName(shader)) {
        log_.write(place + "not a shader name (" + kAssetNameRule + "); copying instead");
        return nullptr;
    }
    const std::filesystem::path file = shaderFolder_ / (shader + ".frag");
    std::string source, problem;
    switch (readWholeFile(file, source, problem)) {
        case FileRead::Absent:
            log_.write(place + "neither built in nor a file " + file.string() + "; copying instead");
            return nullptr;
        case FileRead::Unreadable:
            log_.write(place + file.string() + " " + problem + "; copying instead");
            return nullptr;
        case FileRead::Read: break;
    }
    try {
        // GlProgram throws when the source does not compile or link; turning that into null lets
        // the frame go on with a copy.
        return std::make_unique<GlProgram>(shader, kFullScreenVertexShader, source.c_str());
    } catch (const std::runtime_error& e) {
        log_.write(place + file.string() + ": " + e.what() + "; copying instead");
        return nullptr;
    }
}

void GlBlitter::blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                     float seconds) {
    const GLuint sourceTexture = targets_.colorTexture(source);
    if (sourceTexture == 0) {
        // insert() reports a new entry only the first time, so an effect that does this every
        // frame logs one line.
        if (reported_.insert("(screen)").second) log_.write("an image effect cannot read from the screen; nothing drawn");
        return;
    }
    if (source.handle() != destination.handle()) {
        draw(sourceTexture, destination, material, seconds);
        return;
    }
    // A picture cannot be read and written at once: draw beside it, then copy back.
    const RenderTexture scratch = targets_.acquire();
    draw(sourceTexture, scratch, material, seconds);
    copy(scratch, destination);
    targets_.release(scratch);
}

void GlBlitter::draw(GLuint sourceTexture, const RenderTexture& destination, const Material* material, float seconds) {
    const std::string& shader = material ? material->shader : std::string("copy");
    GlProgram& p = program(shader);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer(destination));
    glViewport(0, 0, destination.width(), destination.height());
    // State left over from drawing meshes could reject or mix pixels of the triangle, and the
    // picture has to land whole and unblended.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    p.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    setUniform(p.uniform("uSource"), 0);
    setUniform(p.uniform("time"), seconds);
    setUniform(p.uniform("size"), vec2(destination.width(), destination.height()));
    // Set on every draw, because a program keeps its uniforms between draws: after a vignette with
    // intensity 0.9, one that names none goes back to 0.5. The material is not null inside, since
    // without one the shader is "copy", which has no row in the table.
    for (const FloatDefault& d : kFloatDefaults) {
        if (shader == d.shader) setUniform(p.uniform(d.name), material->getFloat(d.name, d.value));
    }
    if (material) {
        setUniform(p.uniform("color"), material->getColor("color", material->color));
        // Blits are a few a frame: looking their names up each time costs nothing that shows.
        for (const auto& [name, value] : material->floats) setUniform(p.uniform(name.c_str()), value);
        for (const auto& [name, value] : material->colors) setUniform(p.uniform(name.c_str()), value);
        int unit = 1;  // 0 holds the source
        for (const auto& [name, texture] : material->textures) {
            // Units 1 to 15 are left for the material, so textures past the fifteenth are not
            // bound.
            if (unit == kMostTextureUnits) break;
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, textures_.get(texture, TextureEncoding::AsStored));
            setUniform(p.uniform(name.c_str()), unit++);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    // The three vertices have no buffers behind them, so the vertex shader has to work out the
    // corners itself.
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The depth mask holds for glClear() too: left off, a later clear would not touch the depth.
    glDepthMask(GL_TRUE);
}

void GlBlitter::copy(const RenderTexture& source, const RenderTexture& destination) {
    // Source and destination are bound apart and stay so afterwards, so whoever draws next has to
    // bind its own framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.framebuffer(source));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.framebuffer(destination));
    glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, destination.width(), destination.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace lurk
