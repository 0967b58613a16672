/*
 * Turns a texture name into an OpenGL texture on first request and hands back the same one
 * afterwards. get looks in the map for the wanted encoding and calls load on a miss; load picks
 * the source by the name's prefix: pixels made in code, an image held by a model, or a PNG in the
 * folder. Each source ends as RGBA8 rows, top first, and goes through upload. A failed load yields
 * the shared white texture, which is cached under the name as well. A GL context must be current
 * for construction, for a first get and for destruction.
 */
#include "engine/render/gl_textures.h"

#include <algorithm>
#include <cstring>
#include <random>

#include <stb_image.h>

#include "engine/model/model_data.h"
#include "engine/render/asset_name.h"
#include "platform/log.h"

namespace lurk {

namespace {

// Leaves the new texture bound on whichever unit is active, so a caller must bind what it wants to
// draw with after get, not before.
GLuint upload(const TextureImage& image, TextureEncoding encoding) {
    // GL's first row is the bottom one.
    std::vector<uint8_t> flipped(image.rgba.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // With a height of 4, row 0 of the copy takes source row 3 and row 3 takes source row 0.
        std::memcpy(&flipped[y * row], &image.rgba[(image.height - 1 - y) * row], row);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An sRGB format makes the GPU convert colours to linear when they are sampled; alpha is left
    // as it is.
    const GLint format = encoding == TextureEncoding::Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

// Grey value noise, smoothed over 8-texel cells so a wall reads as worn plaster, not static.
TextureImage noise() {
    constexpr int kSize = 128, kCell = 8, kCells = kSize / kCell;
    // The fixed seed makes the same build produce the same picture on each run.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> value(0.55f, 1.0f), grain(-0.06f, 0.06f);
    float lattice[kCells][kCells];
    for (auto& rowOfCells : lattice) {
        for (float& v : rowOfCells) v = value(random);
    }
    TextureImage image{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Blends the four lattice values round the texel: x = 20 gives fx = 2.5, so halfway
            // between columns 2 and 3.
            const float fx = static_cast<float>(x) / kCell, fy = static_cast<float>(y) / kCell;
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const float tx = fx - x0, ty = fy - y0;
            // The last cell needs a neighbour past the edge: at x = 127, x0 + 1 is 16, which wraps
            // to column 0 and lets the picture repeat without a seam.
            const auto at = [&](int cx, int cy) { return lattice[cy % kCells][cx % kCells]; };  // tiles
            const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
            const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
            // Grain can lift a value to about 1.06, which times 255 would no longer fit a byte,
            // hence the clamp.
            const float v = std::clamp(top + (bottom - top) * ty + grain(random), 0.0f, 1.0f);
            uint8_t* p = &image.rgba[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(v * 255.0f);
            p[3] = 255;
        }
    }
    return image;
}

TextureImage checker() {
    constexpr int kSize = 64, kSquare = 8;
    TextureImage image{kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4)};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Texel (0, 0) has sum 0 and is dark, (8, 0) has sum 1 and is white. Eight squares a
            // side, an even number, keep the pattern unbroken where it repeats.
            const uint8_t v = ((x / kSquare + y / kSquare) % 2) ? 255 : 96;
            uint8_t* p = &image.rgba[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return image;
}

}  // namespace

bool builtinImage(const std::string& name, TextureImage& out) {
    if (name == "noise") {
        out = noise();
    } else if (name == "checker") {
        out = checker();
    } else {
        return false;
    }
    return true;
}

GlTextures::GlTextures(std::filesystem::path folder, Log& log, ModelImages modelImages)
    : folder_(std::move(folder)), log_(log), modelImages_(std::move(modelImages)) {
    // White is white either way.
    white_ = upload(TextureImage{1, 1, {255, 255, 255, 255}}, TextureEncoding::AsStored);
}

GlTextures::~GlTextures() {
    for (const auto& byName : byName_) {
        for (const auto& [name, texture] : byName) {
            // Names that failed to load share white_, which must be deleted once, below.
            if (texture != white_) glDeleteTextures(1, &texture);
        }
    }
    glDeleteTextures(1, &white_);
}

GLuint GlTextures::get(const std::string& name, TextureEncoding encoding) {
    if (name.empty()) return white_;
    // The encoding's value indexes the array of two maps, so another encoding needs a longer
    // array.
    auto& byName = byName_[static_cast<size_t>(encoding)];
    auto it = byName.find(name);
    if (it == byName.end()) it = byName.emplace(name, load(name, encoding)).first;
    return it->second;
}

GLuint GlTextures::load(const std::string& name, TextureEncoding encoding) {
    TextureImage image;
    if (name.starts_with(kBuiltinTexturePrefix)) {
        if (builtinImage(name.substr(std::strlen(kBuiltinTexturePrefix)), image)) return upload(image, encoding);
        log_.write("texture \"" + name + "\": no such built-in texture (builtin:noise, builtin:checker); drawn white");
        return white_;
    }
    if (name.starts_with(kModelImagePrefix)) return loadModelImage(name, encoding);
    if (!isAssetName(name)) {
        log_.write("texture \"" + name + "\": not a texture name (" + kAssetNameRule + "); drawn white");
        return white_;
    }
    const std::filesystem::path file = folder_ / (name + ".png");
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) {
        log_.write("texture \"" + name + "\": " + file.string() + " cannot be read (" + stbi_failure_reason() + "); drawn white");
        return white_;
    }
    image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return upload(image, encoding);
}

GLuint GlTextures::loadModelImage(const std::string& name, TextureEncoding encoding) {
    const std::string reference = name.substr(std::strlen(kModelImagePrefix));
    // The last '#' splits the reference, so a model's name may hold one itself: "Lamp#2" gives
    // model "Lamp" and digits "2".
    const size_t hash = reference.rfind('#');
    const std::string digits = hash == std::string::npos ? "" : reference.substr(hash + 1);
    const ModelImage* found = nullptr;
    // all_of accepts an empty string, so that is ruled out first. At most five digits keeps the
    // index to 99999, which stoul cannot overflow on. An empty modelImages_ would throw if called.
    if (!digits.empty() && digits.size() < 6 && std::all_of(digits.begin(), digits.end(), ::isdigit) && modelImages_) {
        found = modelImages_(reference.substr(0, hash), std::stoul(digits));
    }
    if (!found) {
        log_.write("texture \"" + name + "\": no such model image (\"model:Model#N\", N an image of the model); drawn white");
        return white_;
    }
    TextureImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(found->encoded.data(), static_cast<int>(found->encoded.size()), &image.width,
                                            &image.height, &channels, 4);
    if (!pixels) {
        log_.write("texture \"" + name + "\": cannot be decoded (" + stbi_failure_reason() + "); drawn white");
        return white_;
    }
    image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return upload(image, encoding);
}

}  // namespace lurk
