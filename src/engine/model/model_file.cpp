/*
 * Reads a model file from the content folder into a shared, read-only model, and finds which
 * models a JSON document names so that they can be read ahead. The two meet in the model's stem,
 * such as "Stalker": the search yields stems and the reader adds the folder and extension.
 */
#include "engine/model/model_file.h"

#include "platform/whole_file.h"
#include "engine/model/gltf_model.h"
#include "engine/model/model_name.h"

namespace lurk {

namespace {
// 64 MiB, or 67,108,864 bytes.
constexpr size_t kLargestModel = size_t{64} << 20;

// Visits every value at any depth. Names that do not parse are passed over and their problem text
// is dropped. "model:Stalker#Walk" and a Model object's "Stalker.glb" both add "Stalker", which
// the set keeps once.
void collect(const nlohmann::json& j, std::set<std::string>& out) {
    std::string stem, animation, problem;
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (text.rfind("model:", 0) == 0 && splitModelAnimation(text.substr(6), stem, animation, problem)) {
            out.insert(stem);
        }
    } else if (j.is_object()) {
        const auto type = j.find("type");
        const auto model = j.find("model");
        if (type != j.end() && *type == "Model" && model != j.end() && model->is_string() &&
            modelStem(model->get<std::string>(), stem, problem)) {
            out.insert(stem);
        }
        for (const auto& [key, value] : j.items()) collect(value, out);
    } else if (j.is_array()) {
        for (const nlohmann::json& value : j) collect(value, out);
    }
}
}  // namespace

std::shared_ptr<const ModelData> readModelFile(const std::filesystem::path& contentRoot, const std::string& name,
                                               std::string& problem) {
    const std::string label = "models/" + name + ".glb";
    std::string bytes;
    switch (readWholeFile(contentRoot / "models" / (name + ".glb"), bytes, problem, kLargestModel)) {
        case FileRead::Absent: problem = "no model " + label; return nullptr;
        case FileRead::Unreadable: problem = label + ": " + problem; return nullptr;
        case FileRead::Read: break;
    }
    auto model = std::make_shared<ModelData>();
    // Only a view of the bytes, which must stay unchanged until readGlb returns.
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!readGlb(data, name, *model, problem)) {
        problem = label + ": " + problem;
        return nullptr;
    }
    return model;
}

std::set<std::string> modelsNamedIn(const nlohmann::json& document) {
    std::set<std::string> names;
    collect(document, names);
    return names;
}

}  // namespace lurk
