#include <cmath>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/time.h"

namespace lurk {

void FieldCodec<AnimationClip>::read(const Json& j, AnimationClip& out, ContentReader& r) {
    if (j.is_string() && j.get<std::string>().rfind("clip:", 0) == 0) {
        const std::string name = j.get<std::string>().substr(5);
        if (const AnimationClip* clip = r.assets().clip(name)) {
            out = *clip;
        } else {
            r.error(r.assets().problem());
        }
        return;
    }
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("length")) {
        return r.expected("a clip (\"clip:Name\" or {\"name\": ..., \"length\": seconds})", j);
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "name" && key != "length" && key != "loop") r.error("unknown clip key \"" + key + "\"");
    }
    out.name = j["name"].get<std::string>();
    r.pushName("length");
    FieldCodec<float>::read(j["length"], out.length, r);
    if (out.length < 0.0f) r.error("expected a length of 0 or more seconds");
    r.popName();
    if (j.contains("loop")) {
        r.pushName("loop");
        FieldCodec<bool>::read(j["loop"], out.loop, r);
        r.popName();
    }
}

void ClipPlayer::describe(Describe<ClipPlayer>& d) {
    d.field("clips", &ClipPlayer::clips).field("playOnStart", &ClipPlayer::playOnStart);
}

void ClipPlayer::onEnable() { scene().engine().animation().add(*this); }

void ClipPlayer::onDisable() {
    scene().engine().animation().remove(*this);
    playing_ = -1;  // an object switched off stops its clip
}

void ClipPlayer::onFirstFrame() {
    if (!playOnStart.empty()) play(playOnStart);
}

const AnimationClip* ClipPlayer::clip(const std::string& name) const {
    for (const AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

float ClipPlayer::clipLength(const std::string& name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length : 0.0f;
}

bool ClipPlayer::isPlaying(const std::string& name) const {
    return playing_ >= 0 && clips[static_cast<size_t>(playing_)].name == name;
}

void ClipPlayer::play(const std::string& name) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        playing_ = static_cast<int>(i);
        current_ = name;
        time_ = 0.0f;
        return;
    }
    log().write("ClipPlayer on " + transform().path() + ": no clip \"" + name + "\"");
    stop();
}

void ClipPlayer::stop() { playing_ = -1; }

void ClipPlayer::advance(double dt) {
    if (playing_ < 0) return;
    const AnimationClip& c = clips[static_cast<size_t>(playing_)];
    time_ += dt;
    if (!timeReached(time_, c.length)) return;
    if (c.loop && c.length > 0.0f) {
        time_ = std::fmod(time_, static_cast<double>(c.length));
    } else {
        time_ = c.length;
        playing_ = -1;
    }
}

}  // namespace lurk
