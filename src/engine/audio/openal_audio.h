#pragma once
// Sound through OpenAL Soft. Each frame, in the audio stage, it makes the device play what the
// Audio service's exact state says: one AL source per AudioSource, a short-lived one per
// one-shot, the listener on the main camera. The exact state stays the truth; this only hears it.
// One per engine: it takes the Audio service's one source-removed listener.

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/math.h"

namespace lurk {

class Engine;

class OpenAlAudio {
public:
    // The system's default sound device, or the one named. Null when it cannot be opened, with
    // `problem` saying why; the game then runs on silent.
    static std::unique_ptr<OpenAlAudio> open(Engine& engine, std::string& problem, const char* deviceName = nullptr);
    // A device that mixes into memory on request (render), for hearing what was played.
    static std::unique_ptr<OpenAlAudio> openLoopback(Engine& engine, int sampleRate, std::string& problem);

    // Frees every source, buffer, the context and the device. It may outlive its engine or die
    // first; the engine's hooks into it go quiet when it goes.
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Loopback only: mixes the next `frames` stereo frames into `out` (left, right, ...), as
    // floats: a 16-bit mix would be dithered, and silence would not be silent.
    void render(int frames, std::vector<float>& out);

    // The frame's mirror of the exact state; the engine's audio stage calls it with the frame's
    // unscaled time.
    void mirror(float dt);

    // How many AL sources are alive now: one per AudioSource heard, plus the one-shots playing.
    size_t sourceCount() const { return voices_.size() + oneShots_.size(); }

private:
    // How a sound is placed and faded, taken from its AudioSource.
    struct Placement {
        vec3 position{0.0f};
        vec3 velocity{0.0f};  // relative to the listener, scaled by the source's Doppler level
        float spatialBlend = 1.0f;
        RolloffMode rolloffMode = RolloffMode::Logarithmic;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
    };
    // The AL source that mirrors one AudioSource.
    struct Voice {
        ALuint source = 0;
        const SoundClip* clip = nullptr;
        uint64_t playCount = 0;
        vec3 lastPosition{0.0f};
        bool placedBefore = false;
        bool startWhenResumed = false;  // started while the audio was paused
        Placement placement;
    };
    struct OneShot {
        ALuint source = 0;
        const AudioSource* emitter = nullptr;  // null for a sound at a point
        float volume = 1.0f;
        bool startWhenResumed = false;
    };

    OpenAlAudio(Engine& engine, ALCdevice* device, ALCcontext* context, bool loopback);
    static std::unique_ptr<OpenAlAudio> start(Engine& engine, ALCdevice* device, const int* attributes, bool loopback,
                                              std::string& problem);

    void makeCurrent();
    void placeListener(float dt);
    void mirrorSource(const AudioSource& source, Voice& voice, float dt);
    void hearNewRecords();
    void mirrorOneShots();
    void forget(const AudioSource& source);
    void place(ALuint source, const Placement& placement);
    Placement placementOf(const AudioSource& source, Voice& voice, float dt);
    // Plays, or keeps for the resume when the audio is paused.
    void startOrHold(ALuint source, bool& startWhenResumed);
    // `state` is the source's AL state, read this frame.
    void followPause(ALuint source, ALint state, bool& startWhenResumed);
    ALuint bufferOf(const SoundClip* clip);
    static void freeSource(ALuint source);

    Engine& engine_;
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<OneShot> oneShots_;
    std::unordered_map<const SoundClip*, ALuint> buffers_;  // clips live for the run, so do these
    uint64_t recordsHeard_ = 0;
    vec3 listenerPosition_{0.0f};
    vec3 listenerVelocity_{0.0f};
    bool listenerPlacedBefore_ = false;
    // The audio service's removal listener holds this weakly, so it goes quiet once this is gone.
    std::shared_ptr<OpenAlAudio*> alive_;
    std::shared_ptr<const void> mirroring_;  // the audio stage hook; it goes with this backend
};

}  // namespace lurk
