/*
 * Loads clips, animators, models and sounds by name and keeps each one, so a later request gets
 * the same object without reading the file again. A lookup tries its cache, reads and checks the
 * file, and stores the result only if no fault was found. On failure it returns null with the
 * reason in problem_; failures are not kept, so the next request tries the file again. Callers
 * borrow the pointers and must not delete them.
 */
#include "platform/assets.h"

#include <nlohmann/json.hpp>

#include "engine/animation/animator_reader.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/content_problems.h"
#include "engine/core/json_file.h"
#include "engine/core/plain_name.h"
#include "engine/model/model_file.h"
#include "engine/model/model_name.h"
#include "platform/content_error.h"
#include "platform/whole_file.h"

namespace lurk {

namespace {
std::string assetLabel(const char* folder, const std::string& name) {
    return std::string(folder) + "/" + name + ".json";
}

// Reads content/<folder>/<name>.json; on failure says why in `problem`.
bool readAssetFile(const std::filesystem::path& root, const char* folder, const std::string& name,
                   nlohmann::json& out, std::string& problem) {
    const std::string label = assetLabel(folder, name);
    // Checked before the path is built, so a name with slashes or dots cannot lead out of the
    // folder.
    if (!isPlainName(name)) {
        problem = "\"" + name + "\" is not an asset name (letters, digits, '_' and '-')";
        return false;
    }
    // An absent file gets a message of its own; an unreadable one keeps readJson's reason behind
    // the label.
    switch (readJson(root / folder / (name + ".json"), out, problem)) {
        case FileRead::Absent: problem = "no asset " + label; return false;
        case FileRead::Unreadable: problem = label + ": " + problem; return false;
        case FileRead::Read: return true;
    }
    return false;
}
}  // namespace

const AnimationClip* Assets::clip(const std::string& name) {
    // A hit leaves problem_ as it was, so its text has meaning only right after a null return.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    nlohmann::json doc;
    if (!readAssetFile(root_, "clips", name, doc, problem_)) return nullptr;
    auto clip = std::make_unique<AnimationClip>();
    clip->name = name;
    ContentProblems problems(assetLabel("clips", name));
    if (!readClip(doc, ClipSource::File, *this, *clip, problems)) {
        problem_ = problems.text();
        return nullptr;
    }
    return clips_.emplace(name, std::move(clip)).first->second.get();
}

const AnimatorController* Assets::animator(const std::string& name) {
    if (auto it = animators_.find(name); it != animators_.end()) return it->second.get();
    nlohmann::json doc;
    if (!readAssetFile(root_, "animators", name, doc, problem_)) return nullptr;
    auto controller = std::make_unique<AnimatorController>();
    ContentProblems problems(assetLabel("animators", name));
    if (!readAnimatorController(doc, *this, *controller, problems)) {
        problem_ = problems.text();
        return nullptr;
    }
    return animators_.emplace(name, std::move(controller)).first->second.get();
}

const ModelData* Assets::model(const std::string& name) {
    std::string stem;
    if (!modelStem(name, stem, problem_)) return nullptr;
    // The key is the stem from modelStem, not the name as given.
    if (auto it = models_.find(stem); it != models_.end()) return it->second.get();
    std::shared_ptr<const ModelData> model = readModelFile(root_, stem, problem_);
    if (!model) return nullptr;
    return models_.emplace(stem, std::move(model)).first->second.get();
}

const AnimationClip* Assets::modelClip(const std::string& reference) {
    std::string stem, animation;
    if (!splitModelAnimation(reference, stem, animation, problem_)) return nullptr;
    const ModelData* found = model(stem);
    if (!found) return nullptr;
    // The clip belongs to the model and is not entered in clips_. If the animation is missing, the
    // model itself stays loaded.
    if (const AnimationClip* clip = found->animation(animation)) return clip;
    problem_ = "models/" + stem + ".glb: has no animation \"" + animation + "\" (it has " + found->animationNames() + ")";
    return nullptr;
}

void Assets::keepModel(const std::string& name, std::shared_ptr<const ModelData> model) {
    // emplace does nothing for a name already held, so pointers handed out earlier stay good. A
    // null is refused because model() would return it as a hit, with no reason in problem_.
    if (model) models_.emplace(name, std::move(model));
}

std::set<std::string> Assets::modelNames() const {
    std::set<std::string> names;
    for (const auto& [name, model] : models_) names.insert(name);
    return names;
}

const SoundClip* Assets::sound(const std::string& name) {
    if (auto it = sounds_.find(name); it != sounds_.end()) return it->second.get();
    nlohmann::json doc;
    if (!readAssetFile(root_, "sounds", name, doc, problem_)) return nullptr;
    // The object test comes first because indexing another kind of value by key would throw. A
    // length of 0 passes.
    if (!doc.is_object() || !doc.contains("length") || !doc["length"].is_number() || doc["length"].get<float>() < 0) {
        problem_ = assetLabel("sounds", name) + ": expected {\"length\": seconds, ...}";
        return nullptr;
    }
    auto sound = std::make_unique<SoundClip>();
    sound->name = name;
    sound->length = doc["length"].get<float>();
    // A file with only a length is silence; a recipe is checked now and made into samples when
    // first played.
    if (doc.contains("generate")) {
        ContentProblems problems(assetLabel("sounds", name));
        // Exactly 600 seconds is allowed. There is no return here, so a length that is too long is
        // reported together with the recipe's faults.
        if (sound->length > kMaxGeneratedSeconds) {
            problems.add("length", "a generated sound lasts at most " +
                                       std::to_string(static_cast<int>(kMaxGeneratedSeconds)) + " seconds, got " +
                                       describeJson(doc["length"]));
        }
        SoundRecipe recipe;
        // Recipe faults reach problems under "generate", so problems is tested below and not the
        // reader's return value.
        ContentProblems inRecipe(problems, "generate");
        readSoundRecipe(doc["generate"], recipe, inRecipe);
        if (!problems.empty()) {
            problem_ = problems.text();
            return nullptr;
        }
        // Captures copies, because the local recipe is gone by the time the samples are made.
        sound->synthesize = [recipe, length = sound->length] { return lurk::synthesize(recipe, length); };
    }
    return sounds_.emplace(name, std::move(sound)).first->second.get();
}

// Makes a new clip on each call, even for a name used before, and leaves sounds_ alone. The length
// is not checked here; the sound field codec refuses negative ones before calling.
const SoundClip* Assets::inlineSound(const std::string& name, float length) {
    auto sound = std::make_unique<SoundClip>();
    sound->name = name;
    sound->length = length;
    inlineSounds_.push_back(std::move(sound));
    return inlineSounds_.back().get();
}

}  // namespace lurk
