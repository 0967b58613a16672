/*
 * Builds a table from layer names to numbers that starts with built-in entries and can be extended
 * by a game's settings file. Reading starts from the built-ins, appends the entries of the
 * "layers" object one at a time, and checks each new name against the table as grown so far, so a
 * built-in name cannot be redefined. The result is all or nothing: one bad entry also discards the
 * good ones added before it. Lookups scan the list from the front.
 */
#include "engine/physics/layer_names.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_problems.h"
#include "engine/core/json_file.h"
#include "platform/physics.h"
#include "platform/whole_file.h"

namespace lurk {

LayerNames::LayerNames()
    : names_{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", kIgnoreRaycastLayer}, {"Water", 4}, {"UI", 5}} {}

LayerNames LayerNames::read(const std::filesystem::path& contentRoot, std::string& problem) {
    LayerNames names;
    const std::filesystem::path file = contentRoot / "settings.json";
    nlohmann::json settings;
    switch (readJson(file, settings, problem)) {
        case FileRead::Absent: return names;
        case FileRead::Unreadable: problem = file.string() + ": " + problem; return names;
        case FileRead::Read: break;
    }
    if (!settings.is_object() || !settings.contains("layers")) return names;
    const nlohmann::json& layers = settings["layers"];
    ContentProblems problems(file.string(), "", "layers");
    if (!layers.is_object()) {
        problems.expected("", "an object of {\"Name\": layer number}", layers);
    } else {
        for (const auto& [name, number] : layers.items()) {
            // The integer test has to come first, because reading a string or an object as a
            // number throws. A value written 8.0 is parsed as a float and refused. Only names are
            // checked for repeats, so two names may share one number.
            if (!number.is_number_integer() || number.get<int64_t>() < 0 || number.get<int64_t>() > 31) {
                problems.expected(name, "a layer number from 0 to 31", number);
            } else if (name.empty() || names.find(name) >= 0) {
                problems.add("", "\"" + name + "\" is empty or named twice");
            } else {
                names.names_.emplace_back(name, number.get<int>());
                continue;
            }
            break;  // one fault is enough to fall back on the built-in names
        }
    }
    problem = problems.text();
    return problems.empty() ? names : LayerNames();
}

int LayerNames::find(const std::string& name) const {
    for (const auto& [n, layer] : names_) {
        if (n == name) return layer;
    }
    return -1;
}

std::string LayerNames::list() const {
    std::string text;
    for (const auto& [n, layer] : names_) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace lurk
