/*
 * Plays layered state machines of animation clips on an object. Each frame, advance() lets every
 * layer take at most one transition, moves its playing states on, blends them into one pose and
 * writes that to the scene. Then come the IK hooks, the head turn and last the clips' events.
 * Parameters set from outside live in values_, which all layers share and transitions test. In a
 * layer's playing list the last entry is the current state and those before it are fading out.
 * Hooks and events may switch the animator off or restart it, so both are checked for between
 * calls.
 */
#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/animation/animator_look_at.h"
#include "engine/animation/clip_pose.h"
#include "engine/animation/clip_time.h"
#include "engine/animation/curve_target.h"
#include "engine/core/engine.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/time.h"

namespace lurk {

namespace {
// "an int", for messages.
const char* aParameterOf(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "?";
}

float unit(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void Animator::describe(Describe<Animator>& d) {
    d.field("controller", &Animator::controllerField_)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger);
}

// The layers are set up before the animation stage can reach them. Switching off and on therefore
// begins again at the entry states, but parameters keep their values, as restart() does not touch
// values_.
void Animator::onEnable() {
    restart();
    scene().engine().animation().add(*this);
}

void Animator::onDisable() { scene().engine().animation().remove(*this); }

void Animator::setController(AnimatorController controller) {
    controller_ = std::move(controller);
    // A working copy that begins at the declared defaults. Conditions refer to parameters by
    // index, so its order must stay that of controller_.parameters.
    values_ = controller_.parameters;
    // A new controller may repeat an old mistake, which is then worth telling again.
    reported_.clear();
    restart();
}

void Animator::restart() {
    // advance() compares this number to notice that a hook or an event started the animator over.
    ++generation_;
    layers_.assign(controller_.layers.size(), LayerRun{});
    for (size_t l = 0; l < layers_.size(); ++l) {
        // The base layer always counts in full, whatever weight its content holds.
        layers_[l].weight = l == 0 ? 1.0f : controller_.layers[l].weight;
        enter(l, controller_.layers[l].entry, 0.0f);
    }
    undoHeadTurn();  // the head found again may be another
    headSought_ = false;
    head_ = nullptr;
}

// ---- Parameters ----

int Animator::parameterIndex(const std::string& name, AnimatorParameterType type) const {
    // The first parameter of that name decides. If its type differs the search ends with a report
    // and -1, on which setters do nothing and getters return 0 or false.
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].name != name) {
            continue;
        }
        if (values_[i].type == type) {
            return static_cast<int>(i);
        }
        report("\"" + name + "\" is " + aParameterOf(values_[i].type) + " parameter, not " + aParameterOf(type));
        return -1;
    }
    report("no parameter \"" + name + "\"");
    return -1;
}

void Animator::report(const std::string& problem) const {
    // The insertion succeeds only for a text not seen yet, so a mistake repeated on every frame is
    // logged once.
    if (reported_.insert(problem).second) {
        log().write("Animator on " + transform().path() + ": " + problem);
    }
}

void Animator::setInteger(const std::string& name, int value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Int); i >= 0) {
        values_[static_cast<size_t>(i)].intValue = value;
    }
}

void Animator::setFloat(const std::string& name, float value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Float); i >= 0) {
        values_[static_cast<size_t>(i)].floatValue = value;
    }
}

void Animator::setBool(const std::string& name, bool value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Bool); i >= 0) {
        values_[static_cast<size_t>(i)].boolValue = value;
    }
}

// A trigger shares boolValue with bools. It stays set until a transition that tests it is taken,
// resetTrigger() clears it or a controller is set.
void Animator::setTrigger(const std::string& name) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[static_cast<size_t>(i)].boolValue = true;
    }
}

void Animator::resetTrigger(const std::string& name) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[static_cast<size_t>(i)].boolValue = false;
    }
}

int Animator::getInteger(const std::string& name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Int);
    return i < 0 ? 0 : values_[static_cast<size_t>(i)].intValue;
}

float Animator::getFloat(const std::string& name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : values_[static_cast<size_t>(i)].floatValue;
}

bool Animator::getBool(const std::string& name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<size_t>(i)].boolValue;
}

bool Animator::getTrigger(const std::string& name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)].boolValue;
}

// ---- Layers ----

AnimatorStateInfo Animator::getCurrentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        report("no layer " + std::to_string(layer) + " (it has " + std::to_string(layerCount()) + ")");
        return {};
    }
    const size_t l = static_cast<size_t>(layer);
    const PlayingState& current = layers_[l].playing.back();
    const AnimatorState& state = controller_.layers[l].states[current.state];
    const AnimationClip& clip = controller_.clips[state.clip];
    return {state.name, static_cast<float>(normalizedTime(l, current)), clip.length, clip.loop};
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

// The base layer's weight is fixed, so layer 0 is ignored here without a report, as are layers
// that do not exist.
void Animator::setLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < layerCount()) {
        layers_[static_cast<size_t>(layer)].weight = unit(weight);
    }
}

// Time as a multiple of the clip's length. A looping clip counts everything played, so a 2-second
// loop after 5 seconds is at 2.5, not 0.5. A clip without length counts as played through, which
// lets exit times up to 1 pass at once.
double Animator::normalizedTime(size_t layer, const PlayingState& playing) const {
    const AnimationClip& clip = controller_.clips[controller_.layers[layer].states[playing.state].clip];
    if (clip.length <= 0.0f) {
        return 1.0;
    }
    return (clip.loop ? playing.played : playing.time) / clip.length;
}

// ---- The animation stage ----

void Animator::advance(double dt, ClipPose& pose, ClipPose& upper) {
    if (!(dt > 0.0) || layers_.empty()) {
        return;  // no time passed: every state, transition and turn stands as it is
    }
    // Must come before the clips are applied and turnHead() runs: on a head that no curve moves,
    // each frame's turn would otherwise be added to the last one's.
    undoHeadTurn();
    pose.clear();
    std::vector<ClipEvent> due;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // Judged on the time reached in the previous frame, before dt is added. A state entered
        // here already plays in this same frame.
        if (const AnimatorTransition* transition = transitionToTake(l)) {
            take(l, *transition);
        }
        // A layer at no weight plays on unseen: its values count for nothing, its events do not fire.
        std::vector<ClipEvent>* events = layers_[l].weight > 0.0f ? &due : nullptr;
        if (l == 0) {
            advanceLayer(l, dt, pose, events);
        } else {
            upper.clear();
            advanceLayer(l, dt, upper, events);
            pose.overlay(upper, layers_[l].weight);
        }
    }
    pose.apply();
    const uint32_t generation = generation_;
    runIkPass();
    // The events wait until the pose is written and the head turned, so their receivers see the
    // finished frame. The list holds copies, so a receiver that sets another controller does not
    // destroy the event being sent.
    for (const ClipEvent& event : due) {
        if (!isActiveAndEnabled() || generation_ != generation) {
            return;  // switched off, or started over, by a value, a hook or an earlier call
        }
        object().sendMessage(event.call, event.arg);
    }
}

// Transitions from any state go before the current state's own, and within each list the first
// that holds wins, so their order in content is their priority.
const AnimatorTransition* Animator::transitionToTake(size_t layer) const {
    const AnimatorLayer& content = controller_.layers[layer];
    const PlayingState& current = layers_[layer].playing.back();
    const double time = normalizedTime(layer, current);
    for (const AnimatorTransition& t : content.fromAnyState) {
        // Without toSelf, a transition whose condition stays true would enter its own state again
        // on every frame.
        if ((t.toSelf || t.to != current.state) && holds(t, time)) {
            return &t;
        }
    }
    for (const AnimatorTransition& t : content.states[current.state].transitions) {
        if (holds(t, time)) {
            return &t;
        }
    }
    return nullptr;
}

bool Animator::holds(const AnimatorTransition& transition, double normalizedTime) const {
    // An exit time is the earliest moment, not an exact one. Loops are counted on, so 0.9 holds at
    // every moment from 0.9 of the first round onwards.
    if (transition.exitTime && !timeReached(normalizedTime, *transition.exitTime)) {
        return false;
    }
    // With no conditions this is true, leaving the exit time alone to decide.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(), [this](const AnimatorCondition& c) {
        const AnimatorParameter& p = values_[c.parameter];
        const double value = p.type == AnimatorParameterType::Int ? static_cast<double>(p.intValue) : p.floatValue;
        // A float is compared with the threshold as a float, so 0.1 in content equals setFloat(0.1f).
        const double threshold = p.type == AnimatorParameterType::Int ? c.value : static_cast<float>(c.value);
        switch (c.test) {
            case AnimatorTest::Equals: return value == threshold;
            case AnimatorTest::NotEqual: return value != threshold;
            case AnimatorTest::Greater: return value > threshold;
            case AnimatorTest::Less: return value < threshold;
            case AnimatorTest::True: return p.boolValue;
            case AnimatorTest::False: return !p.boolValue;
            case AnimatorTest::Set: return p.boolValue;
        }
        return false;
    });
}

// Values are shared and layers go in order, so a trigger spent here by layer 0 is no longer set
// when layer 1 looks for its transition in the same frame.
void Animator::take(size_t layer, const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        if (c.test == AnimatorTest::Set) {
            values_[c.parameter].boolValue = false;  // a trigger is spent by the transition it fires
        }
    }
    enter(layer, transition.to, transition.duration);
}

void Animator::enter(size_t layer, size_t state, float fadeSeconds) {
    std::vector<PlayingState>& playing = layers_[layer].playing;
    // Everything still playing fades from the weight it has now, even if it was itself only fading
    // in: a state at 0.4 goes from 0.4 to 0, without a jump. With no fade the old states are
    // dropped at once.
    if (fadeSeconds > 0.0f) {
        for (PlayingState& p : playing) {
            p.fadeFrom = p.weight;
            p.fadeTo = 0.0f;
            p.fadeElapsed = 0.0;
            p.fadeLength = fadeSeconds;
        }
    } else {
        playing.clear();
    }
    PlayingState next;
    next.state = state;
    if (fadeSeconds > 0.0f) {
        next.weight = 0.0f;
        next.fadeFrom = 0.0f;
        next.fadeLength = fadeSeconds;
    }
    // It has to go last, since the end of the list marks the current state.
    playing.push_back(std::move(next));
}

void Animator::advanceLayer(size_t layer, double dt, ClipPose& pose, std::vector<ClipEvent>* due) {
    std::vector<PlayingState>& playing = layers_[layer].playing;
    // The index moves on only at the end of the body, because erasing a state brings the next one
    // to the same index.
    for (size_t i = 0; i < playing.size();) {
        PlayingState& p = playing[i];
        if (p.fadeLength > 0.0) {
            p.fadeElapsed += dt;
            if (timeReached(p.fadeElapsed, p.fadeLength)) {
                p.weight = p.fadeTo;
                p.fadeLength = 0.0;
            } else {
                // From 0.4 to 0 over 0.2 seconds, 0.05 seconds in, the weight is 0.4 - 0.4 * 0.25
                // = 0.3.
                p.weight = static_cast<float>(p.fadeFrom + (p.fadeTo - p.fadeFrom) * (p.fadeElapsed / p.fadeLength));
            }
            // A weight of 0 is not enough to drop a state, as one fading in starts there too; the
            // fade must also have ended.
            if (p.weight <= 0.0f && p.fadeLength <= 0.0) {
                playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));  // faded out
                continue;
            }
        }
        const AnimatorState& state = controller_.layers[layer].states[p.state];
        const AnimationClip& clip = controller_.clips[state.clip];
        // Only the current state fires events: those fading out belong to a moment left behind.
        std::vector<ClipEvent>* firing = i + 1 == playing.size() ? due : nullptr;
        // Speed scales the clip but not the fade above, which runs in plain seconds. At speed 0
        // the clip stands still while the fade goes on.
        const double seconds = dt * state.speed;
        advanceClipTime(clip, p.time, p.atStart, seconds, [firing](const ClipEvent& e) {
            if (firing) firing->push_back(e);
        });
        p.played += seconds;
        findTargets(clip, p);
        for (size_t k = 0; k < clip.curves.size(); ++k) {
            pose.add(p.targets[k], clip.curves[k], p.time, p.weight);
        }
        ++i;
    }
}

// Fills one target per curve, in the same order, as advanceLayer() pairs them by index. A curve
// whose target is not found is reported and keeps its slot.
void Animator::findTargets(const AnimationClip& clip, PlayingState& playing) {
    if (playing.targetsFound) {
        return;
    }
    // Found as the state first plays, once the object's tree is in place, and again on each entry:
    // objects may have been destroyed or re-parented since.
    playing.targetsFound = true;
    playing.targets.assign(clip.curves.size(), CurveTarget{});
    for (size_t k = 0; k < clip.curves.size(); ++k) {
        std::string problem;
        if (!findCurveTarget(object(), clip.curves[k], playing.targets[k], problem)) {
            report("clip \"" + clip.name + "\": curves[" + std::to_string(k) + "]: " + problem);
        }
    }
}

// ---- Inverse kinematics ----

void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    // The IK pass clears these weights before its first hook, so a look-at lasts only if a hook
    // asks for it on each frame.
    lookAt_ = {unit(weight), unit(body), unit(head), unit(eyes), unit(clamp)};
}

void Animator::runIkPass() {
    bool ran = false;
    for (size_t l = 0; l < controller_.layers.size(); ++l) {
        if (!controller_.layers[l].ikPass) {
            continue;
        }
        if (!ran) {
            lookAt_ = {};  // set anew by every pass
            ran = true;
        }
        // By index: a hook may add a component to the object.
        for (size_t i = 0; i < object().components().size(); ++i) {
            if (!isActiveAndEnabled()) {
                return;
            }
            Component& c = *object().components()[i];
            if (c.isRunning()) {
                c.onAnimatorIk(static_cast<int>(l));
            }
        }
    }
    // The head turns once, after the hooks of all layers, so the last weights set are the ones
    // that count.
    if (ran && isActiveAndEnabled()) {
        turnHead();
    }
}

void Animator::undoHeadTurn() {
    SceneObject* head = head_.get();
    // The animated rotation is put back only if the head still has exactly the one turnHead()
    // left. If anything else has turned it since, that rotation stands.
    if (headTurned_ && head && head->transform().localRotation() == headTurnedTo_) {
        head->transform().setLocalRotation(headAnimated_);
    }
    headTurned_ = false;
}

void Animator::turnHead() {
    if (!headSought_) {
        // Marked before the search, so a missing head is not looked for on every frame, only after
        // the next restart().
        headSought_ = true;
        if (!controller_.ikHead.empty()) {
            if (Transform* found = transform().find(controller_.ikHead)) {
                head_ = &found->object();
            } else {
                report("no object \"" + controller_.ikHead + "\" below it to turn as the head");
            }
        }
    }
    SceneObject* head = head_.get();
    // The two weights multiply: 0.5 overall and 0.8 for the head turn it 0.4 of the way.
    const float amount = lookAt_.weight * lookAt_.head;
    if (!head || amount <= 0.0f) {
        return;
    }
    Transform& t = head->transform();
    headAnimated_ = t.localRotation();
    t.setRotation(lookAtTurn(t.rotation(), t.position(), lookAtPosition_, amount, lookAt_.clamp, transform().forward()));
    // Read back rather than computed: the turn is set in the world, while undoHeadTurn() compares
    // local rotations.
    headTurnedTo_ = t.localRotation();
    headTurned_ = true;
}

}  // namespace lurk
