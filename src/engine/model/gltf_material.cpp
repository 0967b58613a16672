// glTF materials as the engine's: colours turned from glTF's linear values to the sRGB ones
// content uses, textures named by the model's images.

#include <algorithm>
#include <cmath>

#include "engine/model/gltf_reading.h"

namespace lurk {

namespace {

// The sRGB curve, straight near black and a power above: 0.002 gives about 0.026, 0.5 about 0.735,
// and 1 stays 1. Input outside 0 to 1 is clamped first, so an emissive factor of 3 comes out as 1.
float linearToSrgb(double c) {
    const double v = std::clamp(c, 0.0, 1.0);
    return static_cast<float>(v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

// The size is tested along with the values because read() indexes these vectors directly.
bool finite(const std::vector<double>& values, size_t size) {
    return values.size() == size && std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

class MaterialReader {
public:
    MaterialReader(const tinygltf::Model& model, const std::string& modelName, std::string& problem)
        : model_(model), modelName_(modelName), problem_(problem) {}

    bool read(size_t index, Material& out) {
        const tinygltf::Material& m = model_.materials[index];
        const std::string at = "materials[" + std::to_string(index) + "]";
        const tinygltf::PbrMetallicRoughness& pbr = m.pbrMetallicRoughness;
        // This has to come before the conversions: std::clamp hands a NaN back unchanged, so it
        // would pass into the material.
        if (!finite(pbr.baseColorFactor, 4) || !finite(m.emissiveFactor, 3) || !std::isfinite(pbr.metallicFactor) ||
            !std::isfinite(pbr.roughnessFactor)) {
            return fail(at, "has a colour or factor that is not finite numbers of the right count");
        }
        const std::vector<double>& c = pbr.baseColorFactor;
        // Alpha only counts where the material says it blends; a cut-out (MASK) is drawn whole.
        const bool blends = m.alphaMode == "BLEND";
        // Alpha is a coverage and not a colour, so it skips the sRGB curve. A factor of 0.3 stays
        // 0.3 on a BLEND material and becomes 1 on the others.
        out.color = vec4(linearToSrgb(c[0]), linearToSrgb(c[1]), linearToSrgb(c[2]),
                         blends ? static_cast<float>(std::clamp(c[3], 0.0, 1.0)) : 1.0f);
        out.emission = vec3(linearToSrgb(m.emissiveFactor[0]), linearToSrgb(m.emissiveFactor[1]),
                            linearToSrgb(m.emissiveFactor[2]));
        out.metallic = static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0));
        out.roughness = static_cast<float>(std::clamp(pbr.roughnessFactor, 0.0, 1.0));
        out.doubleSided = m.doubleSided;
        // Only the first two textures are stored in the material. The other three are passed
        // without a name, so their references are checked and nothing is kept; the chain stops at
        // the first bad one, whose message is in problem_.
        return image(pbr.baseColorTexture.index, at + ".pbrMetallicRoughness.baseColorTexture", &out.texture) &&
               image(m.normalTexture.index, at + ".normalTexture", &out.normalMap) &&
               image(pbr.metallicRoughnessTexture.index, at + ".pbrMetallicRoughness.metallicRoughnessTexture") &&
               image(m.occlusionTexture.index, at + ".occlusionTexture") &&
               image(m.emissiveTexture.index, at + ".emissiveTexture");
    }

private:
    // A texture reference: none (-1), or a texture of the file whose image the file holds. `name`,
    // when given, takes the image's name as materials name it.
    bool image(int texture, const std::string& at, std::string* name = nullptr) {
        // No texture is a valid answer and leaves `name` as it was.
        if (texture < 0) return true;
        if (static_cast<size_t>(texture) >= model_.textures.size()) {
            return fail(at, "names texture " + std::to_string(texture) + "; the file has " +
                                std::to_string(model_.textures.size()));
        }
        const int source = model_.textures[static_cast<size_t>(texture)].source;
        if (source < 0 || static_cast<size_t>(source) >= model_.images.size()) {
            return fail(at, "names texture " + std::to_string(texture) + ", whose image " + std::to_string(source) +
                                " is not in the file (it has " + std::to_string(model_.images.size()) + ")");
        }
        // The number is the image's index, not the texture's, so textures that share an image
        // share a name: in a model named "crate", texture 3 with source 1 gives "model:crate#1".
        if (name) *name = "model:" + modelName_ + "#" + std::to_string(source);
        return true;
    }

    bool fail(const std::string& at, const std::string& what) {
        problem_ = at + ": " + what;
        return false;
    }

    const tinygltf::Model& model_;
    // Held by reference, so the string passed in must outlive the reader, as readMaterials' own
    // argument does.
    const std::string& modelName_;
    std::string& problem_;
};

}  // namespace

bool readMaterials(const tinygltf::Model& model, const std::string& modelName, std::vector<Material>& out,
                   std::string& problem) {
    MaterialReader reader(model, modelName, problem);
    // Whatever `out` held is dropped, and entry i becomes the file's material i, the index by
    // which primitives pick theirs. After a failure the entry that failed may be partly filled and
    // those past it are defaults.
    out.assign(model.materials.size(), Material{});
    for (size_t i = 0; i < model.materials.size(); ++i) {
        if (!reader.read(i, out[i])) return false;
    }
    return true;
}

}  // namespace lurk
