/*
 * Holds the list of scene names read from index.json and records requests to load them. A load by
 * name, or by an index in range, ends in request, which notes the name and then either leaves a
 * SceneLoad in pending_ or sets refusal_. Nothing here builds the scene itself.
 */
#include "platform/scenes.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine_side.h"
#include "engine/core/plain_name.h"
#include "engine/core/json_file.h"
#include "platform/content_error.h"

namespace lurk {

void Scenes::readIndex(const std::filesystem::path& scenesFolder) {
    const std::filesystem::path file = scenesFolder / "index.json";
    const nlohmann::json doc = readContentJson(file, file.string());
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw ContentError(file.string() + ": expected {\"scenes\": [\"Name\", ...]}");
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& entry = doc["scenes"][i];
        if (!entry.is_string() || !isPlainName(entry.get<std::string>(), /*allowSpaces=*/true)) {
            throw ContentError(file.string() + ": scenes[" + std::to_string(i) +
                               "]: expected a scene name of letters, digits, spaces, '_' or '-', got " + entry.dump());
        }
        // Names must be unique because indexOf stops at the first match, so a second entry could
        // never be found by its name.
        if (std::find(names.begin(), names.end(), entry.get<std::string>()) != names.end()) {
            throw ContentError(file.string() + ": scenes[" + std::to_string(i) + "]: \"" + entry.get<std::string>() +
                               "\" is listed twice");
        }
        names.push_back(entry.get<std::string>());
    }
    // Set only once the whole list has passed, so a throw above leaves the earlier folder and
    // names as they were.
    folder_ = scenesFolder;
    names_ = std::move(names);
}

int Scenes::indexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void Scenes::load(const std::string& name) { request(name, false); }

void Scenes::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= count()) {
        // A refused index is still recorded, 7 as "#7", while pending_ keeps whatever request it
        // held.
        requests_.push_back("#" + std::to_string(buildIndex));
        refusal_ = "Cannot load scene with build index " + std::to_string(buildIndex) + ": the scene list has " +
                   std::to_string(count()) + " scenes";
        return;
    }
    load(nameAt(buildIndex));
}

std::shared_ptr<SceneLoad> Scenes::loadInBackground(const std::string& name) { return request(name, true); }

std::shared_ptr<SceneLoad> Scenes::request(const std::string& name, bool inBackground) {
    requests_.push_back(name);
    auto load = std::make_shared<SceneLoad>(name, inBackground);
    if (!contains(name)) {
        refusal_ = "Cannot load scene \"" + name + "\": it is not in the scene list";
        // The caller gets a SceneLoad that is already finished, with false, rather than a null
        // pointer; pending_ is not touched.
        EngineSide::finish(*load, false);
        return load;
    }
    // There is one slot, so a newer valid request takes the place of one still waiting.
    pending_ = load;
    return load;
}

}  // namespace lurk
