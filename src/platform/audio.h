#pragma once
// Sound: clips, audio sources on objects, one-shots, the master volume and pause. The silent
// backend keeps the exact play state (which clip, how far in, at what volume) with no device.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

struct SoundClip {
    std::string name;
    float length = 0.0f;  // seconds at pitch 1
};

// "sound:Name" (content/sounds/Name.json), an inline {"name", "length"}, or null for none.
template <>
struct FieldCodec<const SoundClip*> {
    static void read(const Json& j, const SoundClip*& out, ContentReader& r);
};

class AudioSource : public Component {
public:
    static void describe(Describe<AudioSource>& d);

    const SoundClip* clip = nullptr;  // content
    bool loop = false;                // content
    bool playOnAwake = false;         // content: play when it comes on
    float pitch = 1.0f;               // content

    void onEnable() override;
    void onDisable() override;

    float volume() const { return volume_; }
    void setVolume(float volume);  // held within 0..1
    void play();
    void stop();
    void playOneShot(const SoundClip& clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    float playTime() const { return static_cast<float>(time_); }

    // Engine side: advance by unscaled time.
    void advance(double dt);

private:
    float volume_ = 1.0f;
    bool playing_ = false;
    double time_ = 0.0;
};

// A sound that was started, as the backend heard it.
struct PlayedSound {
    std::string clip;
    std::string source;  // the object path, empty for a sound at a point
    float volume = 1.0f;
    bool oneShot = false;
    bool atPoint = false;
    vec3 position{0.0f};  // where a sound at a point was played
};

class Audio {
public:
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);  // held within 0..1
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    // A one-shot at a world position, heard from there (no source needed).
    void playClipAtPoint(const SoundClip* clip, const vec3& position, float volume = 1.0f);

    const std::vector<PlayedSound>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

    // Engine side.
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void record(PlayedSound sound) { played_.push_back(std::move(sound)); }
    void advance(double unscaledDt);

private:
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<PlayedSound> played_;
};

}  // namespace lurk
