#include "platform/assets.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace lurk {

namespace {
// Asset names become file names, so they are kept to plain characters.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Reads content/<folder>/<name>.json; on failure says why in `problem`.
bool readAssetFile(const std::filesystem::path& root, const char* folder, const std::string& name,
                   nlohmann::json& out, std::string& problem) {
    const std::string label = std::string(folder) + "/" + name + ".json";
    if (!isPlainName(name)) {
        problem = "\"" + name + "\" is not an asset name (letters, digits, '_' and '-')";
        return false;
    }
    std::ifstream in(root / folder / (name + ".json"));
    if (!in) {
        problem = "no asset " + label;
        return false;
    }
    try {
        out = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        problem = label + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return false;
    }
    if (!out.is_object() || !out.contains("length") || !out["length"].is_number() || out["length"].get<float>() < 0) {
        problem = label + ": expected {\"length\": seconds, ...}";
        return false;
    }
    return true;
}
}  // namespace

const AnimationClip* Assets::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    nlohmann::json doc;
    if (!readAssetFile(root_, "clips", name, doc, problem_)) return nullptr;
    auto clip = std::make_unique<AnimationClip>();
    clip->name = name;
    clip->length = doc["length"].get<float>();
    clip->loop = doc.value("loop", false);
    return clips_.emplace(name, std::move(clip)).first->second.get();
}

const SoundClip* Assets::sound(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second.get();
    nlohmann::json doc;
    if (!readAssetFile(root_, "sounds", name, doc, problem_)) return nullptr;
    auto sound = std::make_unique<SoundClip>();
    sound->name = name;
    sound->length = doc["length"].get<float>();
    return sounds_.emplace(name, std::move(sound)).first->second.get();
}

const SoundClip* Assets::inlineSound(const std::string& name, float length) {
    inlineSounds_.push_back(std::make_unique<SoundClip>(SoundClip{name, length}));
    return inlineSounds_.back().get();
}

}  // namespace lurk
