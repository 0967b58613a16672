/*
 * Plays named clips on an object, several at once while they cross-fade. The operations only
 * change per-clip states, kept in `states_` at the same indices as `clips`; advance() then moves
 * fades and times on, mixes the weighted curves into one pose, applies it and sends the events
 * that came due. Each start or halt raises a state's generation, which is how events queued before
 * it are recognised as stale and dropped. The player is registered with the scene's animation only
 * while it is enabled.
 */
#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/animation/clip_pose.h"
#include "engine/animation/clip_time.h"
#include "engine/animation/curve_target.h"
#include "engine/core/engine.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/time.h"

namespace lurk {

void ClipPlayer::describe(Describe<ClipPlayer>& d) {
    d.field("clips", &ClipPlayer::clipsField_).field("playOnStart", &ClipPlayer::playOnStart);
}

void ClipPlayer::onEnable() { scene().engine().animation().add(*this); }

// Enabling again registers the player but resumes nothing, since stop() has halted every clip.
void ClipPlayer::onDisable() {
    scene().engine().animation().remove(*this);
    stop();  // an object switched off stops its clips
}

void ClipPlayer::onFirstFrame() {
    if (!playOnStart.empty()) {
        play(playOnStart);
    }
}

// ---- Operations ----

void ClipPlayer::play(const std::string& name) {
    const int index = indexOf(name);
    // An unknown name still stops whatever was playing, so the old clip does not run on in place
    // of the one asked for.
    if (index < 0) {
        log().write("ClipPlayer on " + transform().path() + ": no clip \"" + name + "\"");
        stop();
        return;
    }
    // The named clip is left out because start() resets it anyway: playing a clip that already
    // runs takes it back to time 0.
    for (size_t i = 0; i < clips.size(); ++i) {
        if (i != static_cast<size_t>(index) && stateAt(i).playing) {
            halt(stateAt(i));
        }
    }
    start(static_cast<size_t>(index), 1.0f);
}

// Written as a negated comparison so that a NaN length, like zero or a negative one, falls back to
// a plain play().
void ClipPlayer::crossFade(const std::string& name, float fadeSeconds) {
    const int index = indexOf(name);
    if (index < 0 || !(fadeSeconds > 0.0f)) {
        play(name);
        return;
    }
    const size_t fadingIn = static_cast<size_t>(index);
    // A clip that is already playing, perhaps on its way out, keeps its time and only becomes the
    // current one. Otherwise it starts at weight 0 for the fade below to raise.
    if (stateAt(fadingIn).playing) {
        current_ = name;
    } else {
        start(fadingIn, 0.0f);
    }
    // Every playing clip fades, not just the last one started. With A at weight 1, crossFade("B",
    // 0.5) has both at 0.5 after 0.25 seconds.
    for (size_t i = 0; i < clips.size(); ++i) {
        ClipState& state = stateAt(i);
        if (state.playing) {
            beginFade(state, i == fadingIn ? 1.0f : 0.0f, fadeSeconds);
        }
    }
}

void ClipPlayer::stop() {
    for (ClipState& state : states_) {
        if (state.playing) {
            halt(state);
        }
    }
}

void ClipPlayer::stop(const std::string& name) {
    if (const int index = indexOf(name); index >= 0 && stateAt(static_cast<size_t>(index)).playing) {
        halt(stateAt(static_cast<size_t>(index)));
    }
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

// Being const, this cannot grow `states_`, which may still be shorter than `clips`; a clip without
// a state has not been played.
bool ClipPlayer::isPlaying(const std::string& name) const {
    const int index = indexOf(name);
    return index >= 0 && static_cast<size_t>(index) < states_.size() && states_[static_cast<size_t>(index)].playing;
}

void ClipPlayer::setSpeed(const std::string& name, float speed) {
    if (const int index = indexOf(name); index >= 0) {
        // Negative and NaN speeds become 0, which holds the clip at its time while it still counts
        // as playing. The speed outlasts stops and restarts, as start() and halt() leave it alone.
        stateAt(static_cast<size_t>(index)).speed = speed > 0.0f ? speed : 0.0f;
    }
}

float ClipPlayer::speed(const std::string& name) const {
    const int index = indexOf(name);
    if (index < 0) {
        return 0.0f;
    }
    return static_cast<size_t>(index) < states_.size() ? states_[static_cast<size_t>(index)].speed : 1.0f;
}

// The pointer leads into `clips`, so it must not be kept across a change of that list.
const AnimationClip* ClipPlayer::clip(const std::string& name) const {
    const int index = indexOf(name);
    return index < 0 ? nullptr : &clips[static_cast<size_t>(index)];
}

float ClipPlayer::clipLength(const std::string& name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length : 0.0f;
}

// After a stop this still gives the time the current clip had reached, because halt() leaves the
// time and `current_` as they are.
float ClipPlayer::playTime() const {
    const int index = indexOf(current_);
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) {
        return 0.0f;
    }
    return static_cast<float>(states_[static_cast<size_t>(index)].time);
}

// ---- The animation stage ----

void ClipPlayer::advance(double dt, ClipPose& pose) {
    if (states_.size() < clips.size()) {
        states_.resize(clips.size());
    }
    pose.clear();
    // Events are queued and sent only after the loop and the pose, since the operations they call
    // may play or stop clips on this very player.
    std::vector<DueEvent> due;
    for (size_t i = 0; i < clips.size(); ++i) {
        ClipState& state = states_[i];
        // The fade moves first, so the pose gets this frame's weight; a clip that has just faded
        // out adds nothing more.
        if (!state.playing || !advanceFade(state, dt)) {
            continue;
        }
        const bool ended = advanceTime(i, dt, due);
        const AnimationClip& c = clips[i];
        for (size_t k = 0; k < c.curves.size() && k < state.targets.size(); ++k) {
            pose.add(state.targets[k], c.curves[k], state.time, state.weight);
        }
        if (ended) {
            // Its last values are in the pose; no generation bump, so its last events still fire.
            state.playing = false;
            state.weight = 0.0f;
            state.fadeLength = 0.0;
        }
    }
    pose.apply();
    for (const DueEvent& d : due) {
        if (!isActiveAndEnabled()) {
            return;  // switched off by a value or an earlier call
        }
        // An earlier event may have called play() or stop(). Either raises the generation of the
        // clips it touches, so their remaining events from this frame are skipped.
        if (d.clip < states_.size() && states_[d.clip].generation == d.generation) {
            object().sendMessage(d.event.call, d.event.arg);
        }
    }
}

// Returns false only when the fade ended at zero and the clip was halted. It takes unscaled time,
// so a clip's speed does not change how long its fade lasts.
bool ClipPlayer::advanceFade(ClipState& state, double dt) {
    if (state.fadeLength <= 0.0) {
        return true;
    }
    state.fadeElapsed += dt;
    if (timeReached(state.fadeElapsed, state.fadeLength)) {
        state.weight = state.fadeTo;
        state.fadeLength = 0.0;
        if (state.weight <= 0.0f) {
            halt(state);
            return false;
        }
    } else {
        // From 0.4 to 1 over 0.5 seconds, 0.25 seconds in: u is 0.5 and the weight 0.4 + 0.6 * 0.5
        // = 0.7.
        const double u = state.fadeElapsed / state.fadeLength;
        state.weight = static_cast<float>(state.fadeFrom + (state.fadeTo - state.fadeFrom) * u);
    }
    return true;
}

bool ClipPlayer::advanceTime(size_t index, double dt, std::vector<DueEvent>& due) {
    ClipState& state = states_[index];
    // A clip fading out has been left; its events would belong to a moment the game has moved past.
    const bool fires = !(state.fadeLength > 0.0 && state.fadeTo <= 0.0f);
    // Speed scales the step: at speed 2, a frame of 0.02 seconds moves the clip by 0.04. Each
    // event is queued with the present generation for advance() to compare.
    return advanceClipTime(clips[index], state.time, state.atStart, dt * state.speed, [&](const ClipEvent& e) {
        if (fires) due.push_back({index, state.generation, e});
    });
}

// ---- State ----

int ClipPlayer::indexOf(const std::string& name) const {
    // With duplicate names the first clip wins, and later ones cannot be reached by name.
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Growing moves the states, but the first call grows to the full count, so references taken
// afterwards hold as long as `clips` does not grow.
ClipPlayer::ClipState& ClipPlayer::stateAt(size_t index) {
    if (states_.size() < clips.size()) {
        states_.resize(clips.size());
    }
    return states_[index];
}

void ClipPlayer::start(size_t index, float weight) {
    ClipState& state = stateAt(index);
    const AnimationClip& c = clips[index];
    state.playing = true;
    state.atStart = true;
    state.time = 0.0;
    state.weight = weight;
    state.fadeLength = 0.0;
    ++state.generation;
    current_ = c.name;
    // Found again at each start: objects may have been destroyed or re-parented since.
    state.targets.assign(c.curves.size(), CurveTarget{});
    // A curve without a target is logged, and the clip starts all the same.
    for (size_t k = 0; k < c.curves.size(); ++k) {
        std::string problem;
        if (!findCurveTarget(object(), c.curves[k], state.targets[k], problem)) {
            log().write("ClipPlayer on " + transform().path() + ": clip \"" + c.name + "\": curves[" +
                        std::to_string(k) + "]: " + problem);
        }
    }
}

// Raising the generation is what sets a halt apart from a clip reaching its end in advance(): here
// events still queued are dropped.
void ClipPlayer::halt(ClipState& state) {
    state.playing = false;
    state.weight = 0.0f;
    state.fadeLength = 0.0;
    ++state.generation;
}

void ClipPlayer::beginFade(ClipState& state, float weight, double seconds) {
    // Asked for again every frame (a walk cross-faded in while the stick is held), a fade runs on
    // as begun instead of starting over, which would only ever close in on its weight.
    const bool fading = state.fadeLength > 0.0;
    // The same goal asked for with a different length also changes nothing; the running fade keeps
    // its first length.
    if ((fading && state.fadeTo == weight) || (!fading && state.weight == weight)) {
        return;
    }
    // Starting from the present weight avoids a jump when a fade is reversed: a clip at 0.3 on its
    // way out climbs back from 0.3.
    state.fadeFrom = state.weight;
    state.fadeTo = weight;
    state.fadeElapsed = 0.0;
    state.fadeLength = seconds;
}

}  // namespace lurk
