#pragma once
// The textures materials name: "NAME" is content/textures/NAME.png, "builtin:noise" and
// "builtin:checker" are made in code, "model:MODEL#N" is image N of a model. Each is loaded once
// for each way it is read, with its mipmaps; one that is missing or unreadable is logged once and
// drawn white.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl.h"

namespace lurk {

class Log;
struct ModelImage;

// An image in memory, RGBA8, top row first.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// How a texture's texels are read: a surface's colours are sRGB and read as linear values for
// lighting; an image effect's textures, like the pictures it works on, are read as they are.
enum class TextureEncoding { Srgb, AsStored };

// A built-in texture by its name without "builtin:"; false for an unknown name.
bool builtinImage(const std::string& name, TextureImage& out);

class GlTextures {
public:
    // Finds a model's image by the model's name and the image's index; null when there is none.
    using ModelImages = std::function<const ModelImage*(const std::string& model, size_t index)>;

    GlTextures(std::filesystem::path folder, Log& log, ModelImages modelImages = {});
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The texture of that name; the white one for an empty name or one that cannot be loaded.
    GLuint get(const std::string& name, TextureEncoding encoding);
    GLuint white() const { return white_; }

private:
    GLuint load(const std::string& name, TextureEncoding encoding);
    GLuint loadModelImage(const std::string& name, TextureEncoding encoding);

    std::filesystem::path folder_;
    Log& log_;
    ModelImages modelImages_;
    GLuint white_ = 0;
    std::map<std::string, GLuint> byName_[2];  // by encoding
};

}  // namespace lurk
