#pragma once
// Sound: clips, audio sources on objects, one-shots, the master volume and pause. The silent
// backend keeps the exact play state (which clip, how far in, at what volume) with no device;
// a sound device, when there is one, mirrors that state each frame.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/recent_history.h"
#include "platform/registry.h"

namespace lurk {

struct SoundClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    float length = 0.0f;  // seconds at pitch 1
    // Makes the samples of a sound with a recipe; set by the loader.
    mutable std::function<std::vector<int16_t>()> synthesize;

    // 16-bit mono PCM at kSampleRate, made the first time a player asks (a headless run never
    // does) and kept for the run; empty is silence.
    const std::vector<int16_t>& samples() const {
        if (synthesize) {
            samples_ = synthesize();
            synthesize = nullptr;
        }
        return samples_;
    }

private:
    mutable std::vector<int16_t> samples_;
};

// "sound:Name" (content/sounds/Name.json), an inline {"name", "length"}, or null for none.
template <>
struct FieldCodec<const SoundClip*> {
    static void read(const Json& j, const SoundClip*& out, ContentReader& r);
};

// How a 3D sound fades with distance beyond minDistance: as minDistance / distance
// (logarithmic), or in a straight line to silence at maxDistance (linear).
enum class RolloffMode { Logarithmic, Linear };

// "logarithmic" or "linear".
template <>
struct FieldCodec<RolloffMode> {
    static void read(const Json& j, RolloffMode& out, ContentReader& r);
};

class AudioSource : public Component {
public:
    static void describe(Describe<AudioSource>& d);

    const SoundClip* clip = nullptr;  // content
    bool loop = false;                // content
    bool playOnAwake = false;         // content: play when it comes on
    float pitch = 1.0f;               // content
    // Where it is heard from (content): 0 plays it flat, as if at the listener; 1 places it at
    // the object, panned and faded with distance.
    float spatialBlend = 0.0f;
    float dopplerLevel = 1.0f;  // content: 0 turns the pitch shift of motion off
    RolloffMode rolloffMode = RolloffMode::Logarithmic;  // content
    float minDistance = 1.0f;    // content: full volume up to here
    float maxDistance = 500.0f;  // content: no further fading beyond here
    // Content; kept as state, there are no effects to bypass.
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;

    void onEnable() override;
    void onDisable() override;

    float volume() const { return volume_; }
    void setVolume(float volume);  // held within 0..1
    void play();
    void stop();
    void playOneShot(const SoundClip& clip, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    float playTime() const { return static_cast<float>(time_); }
    // How many times play() has started the clip: a backend restarts its voice when it changes.
    uint64_t playCount() const { return playCount_; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    void advance(double dt);  // by unscaled time

    float volume_ = 1.0f;
    bool playing_ = false;
    double time_ = 0.0;
    uint64_t playCount_ = 0;
};

// A sound that was started, as the backend heard it.
struct PlayedSound {
    std::string clip;
    std::string source;  // the object path, empty for a sound at a point
    float volume = 1.0f;
    bool oneShot = false;
    bool atPoint = false;
    vec3 position{0.0f};  // where a sound at a point was played
    const SoundClip* sound = nullptr;  // the clip itself, for a backend to hear
    // The source that played it, only to be matched against Audio::sources(), never followed:
    // the source may be gone by the time a record is read.
    const AudioSource* emitter = nullptr;
};

class Audio {
public:
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);  // held within 0..1
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    // A one-shot at a world position, heard from there (no source needed).
    void playClipAtPoint(const SoundClip* clip, const vec3& position, float volume = 1.0f);

    // The records of the latest sounds started, oldest first: at least the last kKeptSounds
    // (a run of hours keeps no more than one of minutes).
    static constexpr size_t kKeptSounds = 1024;
    const std::vector<PlayedSound>& played() const { return played_.entries(); }
    void clearPlayed() { played_.clear(); }
    // Every sound recorded since the start, cleared or not.
    uint64_t recordCount() const { return played_.total(); }
    // The kept records that came after the first `count`: a backend hears the records since the
    // count it last saw.
    std::span<const PlayedSound> playedSince(uint64_t count) const { return played_.since(count); }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    void add(AudioSource& source);
    void remove(AudioSource& source);
    const std::vector<AudioSource*>& sources() const { return sources_; }
    // Told of each source as it leaves (switched off or destroyed), while it still exists.
    void setSourceRemovedListener(std::function<void(const AudioSource&)> listener) {
        sourceRemoved_ = std::move(listener);
    }
    void record(PlayedSound sound);
    void advance(double unscaledDt);

    float masterVolume_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioSource*> sources_;
    RecentHistory<PlayedSound> played_{kKeptSounds};
    std::function<void(const AudioSource&)> sourceRemoved_;
};

}  // namespace lurk
