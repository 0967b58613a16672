#include "engine/model/gltf_model.h"

#include <stb_image.h>

#include "engine/core/json_file.h"
#include "engine/model/glb_container.h"
#include "engine/model/gltf_guard.h"
#include "engine/model/gltf_reading.h"
#include "platform/content_error.h"

namespace lurk {

namespace {

constexpr int kLargestImage = 4096;  // a side, in pixels

// Keeps an image as the file holds it once its header says it is a PNG or JPEG of a size the
// renderer can take; it is decoded when first drawn.
bool keepImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
    int width = 0, height = 0, channels = 0;
    if (size <= 0 || !stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
        *err += "images[" + std::to_string(index) + "]: is not a PNG or JPEG image\n";
        return false;
    }
    if (width <= 0 || height <= 0 || width > kLargestImage || height > kLargestImage) {
        *err += "images[" + std::to_string(index) + "]: is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; an image is at most " + std::to_string(kLargestImage) + " on a side\n";
        return false;
    }
    image->width = width;
    image->height = height;
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// The library's own messages, without their trailing new lines.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "the glTF library cannot read it" : text;
}

bool parse(std::span<const uint8_t> bytes, tinygltf::Model& model, std::string& problem) {
    GlbChunks chunks;
    if (!splitGlb(bytes, chunks, problem)) return false;
    try {
        // The scene files' JSON limits hold here too: the library's reader recurses once a level.
        const nlohmann::json document = parseContentJson(std::string(chunks.json), "its JSON chunk");
        if (!checkGltfSources(document, chunks.bin.size(), problem)) return false;
    } catch (const ContentError& e) {
        problem = e.what();
        return false;
    }
    tinygltf::TinyGLTF gltf;
    gltf.SetImageLoader(&keepImage, nullptr);
    std::string error, warning;
    try {
        if (!gltf.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()))) {
            problem = trimmed(error);
            return false;
        }
    } catch (const std::exception& e) {
        problem = std::string("the glTF library cannot read it (") + e.what() + ")";
        return false;
    }
    return true;
}

// Takes the images' bytes over from the library's model, which has no more use for them.
bool readImages(tinygltf::Model& model, ModelData& out, std::string& problem) {
    out.images.resize(model.images.size());
    for (size_t i = 0; i < model.images.size(); ++i) {
        tinygltf::Image& image = model.images[i];
        if (image.image.empty()) {
            problem = "images[" + std::to_string(i) + "]: has no image data";
            return false;
        }
        out.images[i] = {std::move(image.image), image.width, image.height};
    }
    return true;
}

}  // namespace

bool readGlb(std::span<const uint8_t> bytes, const std::string& name, ModelData& out, std::string& problem) {
    out = ModelData{};
    out.name = name;
    tinygltf::Model model;
    std::vector<Material> materials;
    return parse(bytes, model, problem) && readImages(model, out, problem) &&
           readMaterials(model, name, materials, problem) && readMeshes(model, materials, out, problem) &&
           readNodes(model, out, problem) && readSkins(model, out, problem) && readAnimations(model, out, problem);
}

}  // namespace lurk
