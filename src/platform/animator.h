#pragma once
// The animator: plays the states of a controller on its object. The game sets the controller's
// parameters (int, float, bool, trigger); once a frame each layer tests its transitions against
// them and cuts or cross-fades to the next state. A state plays one clip, so its curves and events
// work as under a clip player. The format is in docs/animator.md.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

enum class AnimatorParameterType : uint8_t { Int, Float, Bool, Trigger };

// A parameter as declared, with its starting value; the animator keeps a copy as its present value.
// A trigger is set while boolValue is true.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
};

// What a condition asks of its parameter: an int equals, notEqual, greater or less; a float greater
// or less; a bool true or false; a trigger set (the transition that fires consumes it).
enum class AnimatorTest : uint8_t { Equals, NotEqual, Greater, Less, True, False, Set };

struct AnimatorCondition {
    size_t parameter = 0;  // in the controller's parameters
    AnimatorTest test = AnimatorTest::True;
    double value = 0.0;  // what an int or a float is compared with; a double holds every int exactly
};

struct AnimatorTransition {
    size_t to = 0;                              // a state of the same layer
    std::vector<AnimatorCondition> conditions;  // all must hold
    std::optional<float> exitTime;  // not before the current state's normalized time reaches it
    float duration = 0.0f;          // seconds of cross-fade; 0 cuts
    bool toSelf = false;            // from any state: may enter the state already current
};

struct AnimatorState {
    std::string name;
    size_t clip = 0;  // in the controller's clips
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;  // tried in order
};

struct AnimatorLayer {
    std::vector<AnimatorState> states;             // at least one
    std::vector<AnimatorTransition> fromAnyState;  // tried before the current state's own
    size_t entry = 0;
    float weight = 1.0f;  // over the layers below it; the first layer is always whole
    bool ikPass = false;  // each frame, onAnimatorIk(layer) on the components of the object
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    // Beside each clip: "clips/Name.json" for one read from a clip file, empty for one written
    // inline. Messages about the clip name it.
    std::vector<std::string> clipFiles;
    std::vector<AnimatorLayer> layers;  // at least one
    std::string ikHead;  // the object the look-at turns, by path below the animator's; empty for none
};

struct AnimatorStateInfo {
    std::string name;  // empty for a layer that does not exist
    // Time over the clip's length: a looping state goes on past 1 (2.5 is the third pass, halfway);
    // one that does not loop holds at 1 from its end. A clip of length 0 is always at 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    bool loop = false;
    bool isName(const std::string& stateName) const { return name == stateName; }
};

// How much the look-at turns, each part 0..1. Only the head turns (by weight × head): a rig has no
// body or eye bones here, so those two are kept for the game to read and move nothing.
struct LookAtWeights {
    float weight = 0.0f;
    float body = 0.0f;
    float head = 1.0f;
    float eyes = 0.0f;
    // How far from the body's forward (the animator's object's) the head may end up pointing:
    // 180° - 90° × clamp, so 0 lets it look anywhere, 0.5 within 135° and 1 within 90°, about as
    // far as a neck turns. A point outside is looked towards as far as that allows.
    float clamp = 0.5f;
};

class Animator;
class ClipPose;

// The reader's handle on an animator's "controller" field: "animator:Name" (animators/Name.json)
// or a controller written inline. Once the whole tree exists it checks the head path and each
// clip's curves and events against the animator's object.
struct AnimatorControllerField {
    Animator* animator = nullptr;
};
template <>
struct FieldCodec<AnimatorControllerField> {
    static void read(const Json& j, AnimatorControllerField& out, ContentReader& r);
};

class Animator : public Component {
public:
    static void describe(Describe<Animator>& d);

    // Every layer starts again at its entry state; parameters keep their values.
    void onEnable() override;
    void onDisable() override;

    // Parameters take their starting values and every layer its entry state.
    void setController(AnimatorController controller);
    const AnimatorController& controller() const { return controller_; }

    // Parameters by name. A name the controller lacks, or has as another type, is logged once and
    // ignored; reading it gives 0 or false. A trigger stays set until a transition consumes it.
    void setInteger(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setBool(const std::string& name, bool value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    int getInteger(const std::string& name) const;
    float getFloat(const std::string& name) const;
    bool getBool(const std::string& name) const;
    bool getTrigger(const std::string& name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo getCurrentState(int layer) const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);  // held within 0..1; the first layer stays whole

    // The look-at, set from onAnimatorIk each frame; a pass that sets no weight turns nothing.
    // Weights are held within 0..1; the position is in the world.
    void setLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
    void setLookAtPosition(const vec3& worldPosition) { lookAtPosition_ = worldPosition; }
    const LookAtWeights& lookAtWeight() const { return lookAt_; }
    const vec3& lookAtPosition() const { return lookAtPosition_; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    // The animation stage: transitions, clip time and the pose, the inverse kinematics pass,
    // then the events of each layer's current state. A frame of no time (time scale 0) changes
    // nothing. The pose, and each upper layer's, are worked out in the two given (cleared first).
    void advance(double dt, ClipPose& pose, ClipPose& upper);

    // A state playing in a layer: the current one, and those still fading out after a transition.
    struct PlayingState {
        size_t state = 0;
        double time = 0.0;    // clip time; a looping clip wraps
        double played = 0.0;  // clip time since the state began, every pass counted
        bool atStart = true;  // the next advance includes time 0, so events there fire
        float weight = 1.0f;
        float fadeFrom = 1.0f;
        float fadeTo = 1.0f;
        double fadeElapsed = 0.0;
        double fadeLength = 0.0;  // 0 when not fading
        bool targetsFound = false;
        std::vector<CurveTarget> targets;  // one per curve of the state's clip
    };
    struct LayerRun {
        std::vector<PlayingState> playing;  // the current state last
        float weight = 1.0f;
    };

    void restart();
    // The parameter's place in values_, or -1 (logged once) when there is none of that type.
    int parameterIndex(const std::string& name, AnimatorParameterType type) const;
    void report(const std::string& problem) const;

    const AnimatorTransition* transitionToTake(size_t layer) const;
    bool holds(const AnimatorTransition& transition, double normalizedTime) const;
    void take(size_t layer, const AnimatorTransition& transition);
    void enter(size_t layer, size_t state, float fadeSeconds);
    void advanceLayer(size_t layer, double dt, ClipPose& pose, std::vector<ClipEvent>* due);
    void findTargets(const AnimationClip& clip, PlayingState& playing);
    double normalizedTime(size_t layer, const PlayingState& playing) const;

    void runIkPass();
    void undoHeadTurn();
    void turnHead();

    AnimatorControllerField controllerField_{this};
    AnimatorController controller_;
    std::vector<AnimatorParameter> values_;  // present values
    std::vector<LayerRun> layers_;
    // Bumped whenever the layers start over, so an event whose call does that drops the rest.
    uint32_t generation_ = 0;
    mutable std::set<std::string> reported_;  // problems logged, each once

    LookAtWeights lookAt_;
    vec3 lookAtPosition_{0.0f};
    bool headSought_ = false;
    Ref<SceneObject> head_;
    // The head's rotation before the last turn and after it: the next frame puts the animated one
    // back before the pose, unless something else has turned the head since.
    bool headTurned_ = false;
    quat headAnimated_{1.0f, 0.0f, 0.0f, 0.0f};
    quat headTurnedTo_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace lurk
