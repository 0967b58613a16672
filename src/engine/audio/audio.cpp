/*
 * Keeps the exact play state of sounds as clocks and records, without calling a device. An
 * AudioSource is listed with the audio service while enabled, and the service's advance moves the
 * clock of each listed source. Starting a clip, firing a one-shot and playing at a point each
 * leave a PlayedSound record, but only starting a clip touches a source's clock.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/time.h"

namespace lurk {

void FieldCodec<const SoundClip*>::read(const Json& j, const SoundClip*& out, ContentReader& r) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // Exactly these two members make an inline sound: a third key or a negative length falls
    // through to the error below.
    if (j.is_object() && j.contains("name") && j["name"].is_string() && j.contains("length") && j["length"].is_number() &&
        j["length"].get<float>() >= 0.0f && j.size() == 2) {
        out = r.assets().inlineSound(j["name"].get<std::string>(), j["length"].get<float>());
        return;
    }
    if (!j.is_string() || j.get<std::string>().rfind("sound:", 0) != 0) {
        return r.expected("a sound (\"sound:Name\" or {\"name\": ..., \"length\": seconds}) or null", j);
    }
    // Drops the six characters of "sound:", so "sound:Door" looks up "Door".
    out = r.assets().sound(j.get<std::string>().substr(6));
    if (!out) r.error(r.assets().problem());
}

void FieldCodec<RolloffMode>::read(const Json& j, RolloffMode& out, ContentReader& r) {
    static const std::pair<const char*, RolloffMode> kNames[] = {
        {"logarithmic", RolloffMode::Logarithmic},
        {"linear", RolloffMode::Linear},
    };
    readNamedValue(j, kNames, out, r);
}

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .property("volume", &AudioSource::setVolume)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("bypassEffects", &AudioSource::bypassEffects)
        .field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
        .field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

void AudioSource::onEnable() {
    EngineSide::add(audio(), *this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    EngineSide::remove(audio(), *this);
    // Otherwise a source enabled again without playOnAwake would carry on from its old time_.
    playing_ = false;
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    time_ = 0.0f;
    // Replaying a clip that is already playing changes neither clip nor playing_; the count is how
    // the OpenAL mirror notices the restart.
    ++playCount_;
    EngineSide::record(audio(),
                       {clip->name, transform().path(), volume_, false, false, transform().position(), clip, this});
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0f;
}

// Leaves playing_, time_ and playCount_ alone, so one-shots can overlap the source's own clip. The
// product is not clamped: volume 0.5 with scale 3 records 1.5.
void AudioSource::playOneShot(const SoundClip& oneShot, float volumeScale) {
    EngineSide::record(audio(), 
        {oneShot.name, transform().path(), volume_ * volumeScale, true, false, transform().position(), &oneShot, this});
}

void AudioSource::advance(double dt) {
    if (!playing_ || !clip) return;
    time_ += dt * std::max(pitch, 0.0f);
    if (!timeReached(time_, clip->length)) return;
    // Wrapping keeps the overshoot: a 2-second loop at 1.9 that gains 0.3 reaches 2.2 and goes on
    // from 0.2. A looping clip of length 0 ends instead, as fmod by zero gives NaN.
    if (loop && clip->length > 0.0f) {
        time_ = std::fmod(time_, static_cast<double>(clip->length));
    } else {
        playing_ = false;
        time_ = 0.0;
    }
}

void Audio::playClipAtPoint(const SoundClip* clip, const vec3& position, float volume) {
    if (!clip) return;
    PlayedSound sound;
    sound.clip = clip->name;
    sound.volume = std::clamp(volume, 0.0f, 1.0f);
    sound.oneShot = true;
    sound.atPoint = true;
    sound.position = position;
    sound.sound = clip;
    record(std::move(sound));
}

void Audio::record(PlayedSound sound) { played_.push(std::move(sound)); }

void Audio::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Audio::add(AudioSource& source) { sources_.push_back(&source); }

void Audio::remove(AudioSource& source) {
    // The listener hears only of a source that was in the list, so removing one twice tells it
    // once.
    if (std::erase(sources_, &source) > 0 && sourceRemoved_) sourceRemoved_(source);
}

void Audio::advance(double unscaledDt) {
    if (paused_) return;
    for (AudioSource* s : sources_) EngineSide::advance(*s, unscaledDt);
}

}  // namespace lurk
