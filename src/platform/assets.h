#pragma once
// Named content assets: clips (content/clips/NAME.json), sounds (content/sounds/NAME.json) and
// animator controllers (content/animators/NAME.json), read once and kept for the run.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/animator.h"
#include "platform/audio.h"

namespace lurk {

class Assets {
public:
    explicit Assets(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
    const std::filesystem::path& root() const { return root_; }

    // Null when the asset is missing or broken; problem() then says why, one problem a line, each
    // naming the file ("clips/Door.json: curves[1].keys: ...").
    const AnimationClip* clip(const std::string& name);
    const SoundClip* sound(const std::string& name);
    const AnimatorController* animator(const std::string& name);
    const std::string& problem() const { return problem_; }
    // A clip or sound written inline in a scene; kept for the run like the named ones.
    const SoundClip* inlineSound(const std::string& name, float length);

private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
    std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
    std::map<std::string, std::unique_ptr<AnimatorController>> animators_;
    std::vector<std::unique_ptr<SoundClip>> inlineSounds_;
    std::string problem_;
};

}  // namespace lurk
