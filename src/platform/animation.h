#pragma once
// Clips and the clip player: named clips with lengths, played one at a time on an object.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
};

// A clip in content: "clip:Name" (content/clips/Name.json) or inline {"name", "length", "loop"}.
template <>
struct FieldCodec<AnimationClip> {
    static void read(const Json& j, AnimationClip& out, ContentReader& r);
};

class ClipPlayer : public Component {
public:
    static void describe(Describe<ClipPlayer>& d);

    std::vector<AnimationClip> clips;  // content
    std::string playOnStart;           // content: a clip to play when the object first comes on

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

    // Starts `name` from its beginning, stopping whatever played. An unknown name logs and stops.
    void play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(const std::string& name) const;
    const AnimationClip* clip(const std::string& name) const;
    float clipLength(const std::string& name) const;  // 0 for an unknown clip
    // The clip playing, or the one that played last; empty when none has.
    const std::string& currentClip() const { return current_; }
    float playTime() const { return static_cast<float>(time_); }

    // Engine side: advance by the scaled frame time.
    void advance(double dt);

private:
    int playing_ = -1;
    std::string current_;
    double time_ = 0.0;
};

}  // namespace lurk
