#pragma once
// Named content assets: clips (content/clips/NAME.json) and sounds (content/sounds/NAME.json),
// read once and kept for the run.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/animation.h"
#include "platform/audio.h"

namespace lurk {

class Assets {
public:
    explicit Assets(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
    const std::filesystem::path& root() const { return root_; }

    // Null when the asset is missing or broken; problem() then says why.
    const AnimationClip* clip(const std::string& name);
    const SoundClip* sound(const std::string& name);
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
    std::map<std::string, std::unique_ptr<SoundClip>> sounds_;
    std::string problem_;
};

}  // namespace lurk
