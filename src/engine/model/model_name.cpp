/*
 * Checks and takes apart the names content uses for models, with or without the extension and with
 * an optional animation after '#'.
 */
#include "engine/model/model_name.h"

#include "engine/render/asset_name.h"

namespace lurk {

namespace {
constexpr const char* kExtension = ".glb";
}

bool modelStem(const std::string& name, std::string& stem, std::string& problem) {
    // The 4 is the length of ".glb". The stem is written even when the check below fails, so
    // callers must go by the result.
    stem = name.ends_with(kExtension) ? name.substr(0, name.size() - 4) : name;
    if (!isAssetName(stem)) {
        problem = "\"" + name +
                  "\" is not a model name (a file of models/: letters, digits, spaces, _ and -, folders split by /, "
                  "with or without .glb)";
        return false;
    }
    return true;
}

bool splitModelAnimation(const std::string& reference, std::string& model, std::string& animation,
                         std::string& problem) {
    // Splits at the first '#', so "Stalker#Walk#2" gives the animation "Walk#2". "Stalker#" is
    // refused for its empty animation.
    const size_t hash = reference.find('#');
    if (hash == std::string::npos || hash + 1 == reference.size()) {
        problem = "\"" + reference + "\" does not name a model's animation (\"Model#Animation\")";
        return false;
    }
    animation = reference.substr(hash + 1);
    return modelStem(reference.substr(0, hash), model, problem);
}

// Checks nothing; "Stalker", "Stalker.glb" and "Stalker#Walk" all give "Stalker.glb".
std::string modelFileOf(const std::string& reference) {
    std::string stem = reference.substr(0, reference.find('#'));
    if (stem.ends_with(kExtension)) stem.resize(stem.size() - 4);
    return stem + kExtension;
}

}  // namespace lurk
