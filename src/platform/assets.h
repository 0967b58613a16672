#pragma once
// Named content assets: clips (content/clips/NAME.json), sounds (content/sounds/NAME.json),
// animator controllers (content/animators/NAME.json) and models (content/models/NAME.glb), read
// once, when first asked for, and kept for the run.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/animator.h"
#include "platform/audio.h"

namespace lurk {

struct ModelData;  // engine side: engine/model/model_data.h

class Assets {
public:
    explicit Assets(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
    const std::filesystem::path& root() const { return root_; }

    // Null when the asset is missing or broken; problem() then says why, one problem a line, each
    // naming the file ("clips/Door.json: curves[1].keys: ...").
    const AnimationClip* clip(const std::string& name);
    const SoundClip* sound(const std::string& name);
    const AnimatorController* animator(const std::string& name);
    // "Stalker" or "Stalker.glb"; its animations as clips by "Stalker#Walk".
    const ModelData* model(const std::string& name);
    const AnimationClip* modelClip(const std::string& reference);
    const std::string& problem() const { return problem_; }
    // A model read elsewhere (a background load's worker), under its name without ".glb"; and
    // the names of those kept so far.
    void keepModel(const std::string& name, std::shared_ptr<const ModelData> model);
    std::set<std::string> modelNames() const;
    // A clip or sound written inline in a scene; kept for the run like the named ones.
    const SoundClip* inlineSound(const std::string& name, float length);

private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
    std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
    std::map<std::string, std::unique_ptr<AnimatorController>> animators_;
    std::map<std::string, std::shared_ptr<const ModelData>> models_;
    std::vector<std::unique_ptr<SoundClip>> inlineSounds_;
    std::string problem_;
};

}  // namespace lurk
