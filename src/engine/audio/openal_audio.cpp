#include "engine/audio/openal_audio.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace lurk {

namespace {

// Motion faster than sound is a jump (a respawn, a teleport), not a sound flying past: it gets
// no Doppler shift, which would otherwise screech for a frame.
constexpr float kFastestMotion = 343.3f;

// Space here is left-handed with +Z forward; OpenAL's is right-handed with -Z forward.
vec3 toAl(const vec3& v) { return {v.x, v.y, -v.z}; }

std::string deviceLabel(const char* name) {
    return name ? "\"" + std::string(name) + "\"" : "the default sound device";
}

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(Engine& engine, std::string& problem, const char* deviceName) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        problem = "could not open " + deviceLabel(deviceName) + "; the game runs without sound";
        return nullptr;
    }
    return start(engine, device, nullptr, false, problem);
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::openLoopback(Engine& engine, int sampleRate, std::string& problem) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        problem = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supports = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
    if (!device) {
        problem = "could not open a loopback sound device";
        return nullptr;
    }
    if (!supports(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        problem = "the loopback device cannot mix stereo floats at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    const int attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    return start(engine, device, attributes, true, problem);
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::start(Engine& engine, ALCdevice* device, const int* attributes, bool loopback,
                                                std::string& problem) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        problem = "the sound device opened but gave no context (ALC error " + std::to_string(alcGetError(device)) +
                  "); the game runs without sound";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(engine, device, context, loopback));
}

OpenAlAudio::OpenAlAudio(Engine& engine, ALCdevice* device, ALCcontext* context, bool loopback)
    : engine_(engine),
      device_(device),
      context_(context),
      loopback_(loopback),
      alive_(std::make_shared<OpenAlAudio*>(this)) {
    makeCurrent();
    // Each source carries its own roll-off; without the extension every source fades the
    // default (logarithmic) way.
    if (alIsExtensionPresent("AL_EXT_SOURCE_DISTANCE_MODEL")) alEnable(AL_SOURCE_DISTANCE_MODEL);
    // Sounds played before the device opened are history, not news.
    recordsHeard_ = engine.audio().recordCount();
    std::weak_ptr<OpenAlAudio*> alive = alive_;
    mirroring_ = engine.addStageHook(FrameStage::Audio, [this](float dt) { mirror(dt); });
    EngineSide::setSourceRemovedListener(engine.audio(), [alive](const AudioSource& source) {
        if (auto self = alive.lock()) (*self)->forget(source);
    });
}

OpenAlAudio::~OpenAlAudio() {
    alive_.reset();
    makeCurrent();
    for (const auto& [source, voice] : voices_) freeSource(voice.source);
    for (const OneShot& shot : oneShots_) freeSource(shot.source);
    for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlAudio::render(int frames, std::vector<float>& out) {
    out.clear();
    if (!loopback_ || frames <= 0) return;
    static const auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    out.resize(static_cast<size_t>(frames) * 2);
    renderSamples(device_, out.data(), frames);
}

// Two engines may each have a device; AL calls go to whichever context is current.
void OpenAlAudio::makeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlAudio::mirror(float dt) {
    makeCurrent();
    placeListener(dt);
    for (const AudioSource* source : EngineSide::sources(engine_.audio())) {
        auto [it, added] = voices_.try_emplace(source);
        if (added) {
            alGetError();
            alGenSources(1, &it->second.source);
            if (alGetError() != AL_NO_ERROR) {  // the device is out of voices: this one stays silent
                voices_.erase(it);
                continue;
            }
        }
        mirrorSource(*source, it->second, dt);
    }
    hearNewRecords();
    mirrorOneShots();
}

void OpenAlAudio::placeListener(float dt) {
    vec3 position{0.0f};
    vec3 forward{0.0f, 0.0f, 1.0f};
    vec3 up{0.0f, 1.0f, 0.0f};
    const Transform* at = nullptr;
    if (const Camera* camera = engine_.graphics().mainCamera()) {
        at = &camera->transform();
    } else if (const SceneObject* player = engine_.scene().findWithTag("Player")) {
        at = &player->transform();
    }
    if (at) {
        position = at->position();
        forward = at->forward();
        up = at->up();
    }
    listenerVelocity_ = listenerPlacedBefore_ && dt > 0.0f ? (position - listenerPosition_) / dt : vec3(0.0f);
    if (glm::length(listenerVelocity_) > kFastestMotion) listenerVelocity_ = vec3(0.0f);
    listenerPosition_ = position;
    listenerPlacedBefore_ = true;

    const vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
    const float orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    // Motion is given to each source relative to the listener, scaled by its Doppler level.
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
}

OpenAlAudio::Placement OpenAlAudio::placementOf(const AudioSource& source, Voice& voice, float dt) {
    Placement placement;
    placement.position = source.transform().position();
    const vec3 velocity = voice.placedBefore && dt > 0.0f ? (placement.position - voice.lastPosition) / dt : vec3(0.0f);
    if (glm::length(velocity) <= kFastestMotion) {
        placement.velocity = (velocity - listenerVelocity_) * std::max(source.dopplerLevel, 0.0f);
    }
    voice.lastPosition = placement.position;
    voice.placedBefore = true;
    placement.spatialBlend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    placement.rolloffMode = source.rolloffMode;
    placement.minDistance = source.minDistance;
    placement.maxDistance = source.maxDistance;
    return placement;
}

// A flat (2D) sound sits on the listener. Above 0, spatialBlend places the sound at its object
// and sets how much of the distance fade it gets; panning follows the position in full.
void OpenAlAudio::place(ALuint source, const Placement& placement) {
    const float reference = std::max(placement.minDistance, 0.001f);
    const float farthest = std::max(placement.maxDistance, reference);
    if (placement.spatialBlend <= 0.0f) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    } else {
        const vec3 p = toAl(placement.position), v = toAl(placement.velocity);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, p.x, p.y, p.z);
        alSource3f(source, AL_VELOCITY, v.x, v.y, v.z);
        alSourcef(source, AL_ROLLOFF_FACTOR, placement.spatialBlend);
    }
    alSourcef(source, AL_REFERENCE_DISTANCE, reference);
    alSourcef(source, AL_MAX_DISTANCE, farthest);
    // Clamped: neither fades further beyond maxDistance; linear reaches silence there.
    alSourcei(source, AL_DISTANCE_MODEL,
              placement.rolloffMode == RolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
}

void OpenAlAudio::mirrorSource(const AudioSource& source, Voice& voice, float dt) {
    const ALuint al = voice.source;
    voice.placement = placementOf(source, voice, dt);
    place(al, voice.placement);
    alSourcef(al, AL_GAIN, source.volume() * engine_.audio().masterVolume());
    alSourcef(al, AL_PITCH, std::max(source.pitch, 0.0f));
    alSourcei(al, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);

    bool restart = source.playCount() != voice.playCount;
    voice.playCount = source.playCount();
    if (source.clip != voice.clip) {
        alSourceStop(al);
        alSourcei(al, AL_BUFFER, static_cast<ALint>(bufferOf(source.clip)));
        voice.clip = source.clip;
        restart = true;
    }

    ALint state = AL_INITIAL;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (!source.isPlaying() || !bufferOf(voice.clip)) {
        if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(al);
        voice.startWhenResumed = false;
        return;
    }
    if (restart) {
        alSourceStop(al);
        // The exact state has already run this frame's time: start where it stands.
        const float length = static_cast<float>(voice.clip->samples().size()) / SoundClip::kSampleRate;
        const float offset = source.loop && length > 0.0f ? std::fmod(source.playTime(), length) : source.playTime();
        if (offset >= length) return;  // its time is up already
        alSourcef(al, AL_SEC_OFFSET, offset);
        startOrHold(al, voice.startWhenResumed);
        return;
    }
    followPause(al, state, voice.startWhenResumed);
}

void OpenAlAudio::startOrHold(ALuint source, bool& startWhenResumed) {
    if (engine_.audio().paused()) {
        startWhenResumed = true;
    } else {
        alSourcePlay(source);
        startWhenResumed = false;
    }
}

void OpenAlAudio::followPause(ALuint source, ALint state, bool& startWhenResumed) {
    if (engine_.audio().paused()) {
        if (state == AL_PLAYING) alSourcePause(source);
    } else if (state == AL_PAUSED || startWhenResumed) {
        alSourcePlay(source);
        startWhenResumed = false;
    }
}

// One-shots and sounds at a point arrive as records; each gets a source of its own that is
// freed when it ends.
void OpenAlAudio::hearNewRecords() {
    const Audio& audio = engine_.audio();
    const std::span<const PlayedSound> fresh = audio.playedSince(recordsHeard_);
    recordsHeard_ = audio.recordCount();
    for (const PlayedSound& record : fresh) {
        if (!record.oneShot) continue;  // a source's own play is heard through its voice
        const ALuint buffer = bufferOf(record.sound);
        if (!buffer) continue;
        Placement placement;  // a sound at a point: fully 3D, faded the default way
        placement.position = record.position;
        float pitch = 1.0f;
        if (!record.atPoint) {
            const auto voice = voices_.find(record.emitter);
            if (voice == voices_.end()) continue;  // its source is off: nothing to hear it from
            placement = voice->second.placement;
            pitch = voice->first->pitch;  // a source among the voices is alive
        }
        OneShot shot;
        alGetError();
        alGenSources(1, &shot.source);
        if (alGetError() != AL_NO_ERROR) continue;  // out of voices: this one goes unheard
        shot.emitter = record.atPoint ? nullptr : record.emitter;
        shot.volume = std::max(record.volume, 0.0f);  // a one-shot's scale is not held within a range
        alSourcei(shot.source, AL_BUFFER, static_cast<ALint>(buffer));
        place(shot.source, placement);
        alSourcef(shot.source, AL_GAIN, shot.volume * audio.masterVolume());
        alSourcef(shot.source, AL_PITCH, std::max(pitch, 0.0f));
        startOrHold(shot.source, shot.startWhenResumed);
        oneShots_.push_back(shot);
    }
}

void OpenAlAudio::mirrorOneShots() {
    const float master = engine_.audio().masterVolume();
    std::erase_if(oneShots_, [&](OneShot& shot) {
        if (shot.emitter) {
            // A one-shot moves with the source that played it.
            if (const auto voice = voices_.find(shot.emitter); voice != voices_.end())
                place(shot.source, voice->second.placement);
        }
        alSourcef(shot.source, AL_GAIN, shot.volume * master);
        ALint state = AL_INITIAL;
        alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
        followPause(shot.source, state, shot.startWhenResumed);
        if (state != AL_STOPPED || shot.startWhenResumed) return false;
        freeSource(shot.source);
        return true;
    });
}

// A source switched off or destroyed falls silent at once, with the one-shots it played.
void OpenAlAudio::forget(const AudioSource& source) {
    makeCurrent();
    if (const auto voice = voices_.find(&source); voice != voices_.end()) {
        freeSource(voice->second.source);
        voices_.erase(voice);
    }
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        if (shot.emitter != &source) return false;
        freeSource(shot.source);
        return true;
    });
}

void OpenAlAudio::freeSource(ALuint source) {
    alSourceStop(source);
    alDeleteSources(1, &source);
}

ALuint OpenAlAudio::bufferOf(const SoundClip* clip) {
    if (!clip || clip->samples().empty()) return 0;
    if (const auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), SoundClip::kSampleRate);
    return buffers_.emplace(clip, buffer).first->second;
}

}  // namespace lurk
