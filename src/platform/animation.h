#pragma once
// Clips and the clip player. A clip is a length, a loop flag, keyframed curves that drive
// properties of the player's object and its descendants, and events that call operations on the
// player's object at set times. The format is in docs/clips.md.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

// What a curve drives. Euler channels combine into one rotation (Z, then X, then Y); the active
// flag is on from 0.5 and always steps. Rotation is the whole local rotation as a quaternion
// (models' clips turn their joints so); Euler channels of the same object apply over it.
enum class ClipProperty : uint8_t {
    PositionX, PositionY, PositionZ,
    EulerX, EulerY, EulerZ,
    ScaleX, ScaleY, ScaleZ,
    Active,
    ImageAlpha, TextAlpha, PanelAlpha, ImageFill,
    LightIntensity,
    Rotation,
};

// Between two keys: a straight line (for a rotation, the shortest turn at an even pace), the
// earlier key's value held, or a cubic Hermite curve through both with the keys' tangents.
enum class ClipInterpolation : uint8_t { Linear, Step, CubicSpline };

struct ClipKey {
    float time = 0.0f;  // seconds
    float value = 0.0f;
    // Cubic spline only: the slope arriving at the key and leaving it, in value per second.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

struct ClipRotationKey {
    float time = 0.0f;
    quat value{1.0f, 0.0f, 0.0f, 0.0f};
    quat inTangent{0.0f, 0.0f, 0.0f, 0.0f};  // cubic spline only, as ClipKey's
    quat outTangent{0.0f, 0.0f, 0.0f, 0.0f};
};

struct ClipCurve {
    std::string path;  // below the player's object, "Hinge/Panel"; empty for the object itself
    ClipProperty property = ClipProperty::PositionX;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    // In rising time order, at least one: rotationKeys for the Rotation property, keys for the rest.
    std::vector<ClipKey> keys;
    std::vector<ClipRotationKey> rotationKeys;

    // The first key's value before it, the last's after it.
    float evaluate(double time) const;
    quat evaluateRotation(double time) const;
};

struct ClipEvent {
    float time = 0.0f;
    std::string call;  // an operation of a component on the player's object
    Arg arg;           // none, or an int, float, bool or string
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // in time order
};

// The content name of a property ("localEulerAngles.y"), and back; false for an unknown name.
const char* clipPropertyName(ClipProperty property);
bool clipPropertyFromName(const std::string& name, ClipProperty& out);
std::string clipPropertyNames();  // all of them, for messages

// A clip in content: "clip:Name" (content/clips/Name.json), "model:Model#Animation" (an
// animation of content/models/Model.glb) or written inline.
template <>
struct FieldCodec<AnimationClip> {
    static void read(const Json& j, AnimationClip& out, ContentReader& r);
};

class ClipPlayer;
class ClipPose;

// What a curve drives under one player's object, found by its path when the clip starts.
struct CurveTarget {
    Ref<SceneObject> object;
    Ref<Component> component;  // the Image, Text, Panel or Light a widget or light curve drives
};

// The reader's handle on a player's "clips" field: it reads the clips into the player and, once the
// whole tree exists, checks each curve's target and each event's operation against the player's
// object, which a plain field reader cannot see.
struct ClipListField {
    ClipPlayer* player = nullptr;
};
template <>
struct FieldCodec<ClipListField> {
    static void read(const Json& j, ClipListField& out, ContentReader& r);
};

// Plays clips on its object. Several clips can play at once while a cross-fade blends them; play()
// leaves one. Time advances by the scaled frame time in the animation stage, times the clip's speed.
class ClipPlayer : public Component {
public:
    static void describe(Describe<ClipPlayer>& d);

    std::vector<AnimationClip> clips;  // content
    std::string playOnStart;           // content: a clip to play when the object first comes on

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

    // Starts `name` from its beginning at full weight, stopping every other clip. An unknown name
    // logs and stops.
    void play(const std::string& name);
    // Fades `name` in (from its beginning, unless it is already playing) and every other playing
    // clip out, over `fadeSeconds` of scaled time; a clip whose weight reaches 0 stops.
    void crossFade(const std::string& name, float fadeSeconds);
    void stop();
    void stop(const std::string& name);
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;

    // How fast a clip plays, 1 by default; kept across plays. Below 0 is held at 0. An unknown name
    // is ignored, and reads 0.
    void setSpeed(const std::string& name, float speed);
    float speed(const std::string& name) const;

    const AnimationClip* clip(const std::string& name) const;
    float clipLength(const std::string& name) const;  // 0 for an unknown clip
    // The clip started last; empty when none has.
    const std::string& currentClip() const { return current_; }
    // Where the current clip is, in seconds of clip time.
    float playTime() const;

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    // Advances by the scaled frame time, applies the blended values (worked out in `pose`, which
    // it clears first), fires due events.
    void advance(double dt, ClipPose& pose);

    struct ClipState {
        double time = 0.0;
        float speed = 1.0f;
        bool playing = false;
        bool atStart = false;  // the next advance includes time 0, so events there fire
        float weight = 0.0f;
        // A fade moves the weight from fadeFrom to fadeTo over fadeLength seconds.
        float fadeFrom = 0.0f;
        float fadeTo = 0.0f;
        double fadeElapsed = 0.0;
        double fadeLength = 0.0;
        // Bumped on every start and stop, so an event whose call restarts or stops its clip drops
        // the rest of that clip's events this frame.
        uint32_t generation = 0;
        std::vector<CurveTarget> targets;  // one per curve, found when the clip starts
    };
    struct DueEvent {
        size_t clip;
        uint32_t generation;
        ClipEvent event;
    };

    int indexOf(const std::string& name) const;
    ClipState& stateAt(size_t index);
    void start(size_t index, float weight);
    void halt(ClipState& state);
    void beginFade(ClipState& state, float weight, double seconds);
    bool advanceFade(ClipState& state, double dt);  // false once a fade-out has stopped the clip
    // Moves the clip's time, collecting the events it passes; true when a clip that does not loop
    // has reached its end.
    bool advanceTime(size_t index, double dt, std::vector<DueEvent>& due);

    ClipListField clipsField_{this};
    std::vector<ClipState> states_;  // one per clip, grown as clips grow
    std::string current_;
};

}  // namespace lurk
