#pragma once
// Component: a behaviour on a scene object. The engine calls its hooks in frame order:
// onFirstFrame, onPhysicsTick (and the trigger and collision hooks), onFrame, onLateFrame,
// onGui. onCreate runs once, when the object is first active; onEnable and onDisable follow
// every switch of the component or its object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace lurk {

class Ads;
class App;
class Assets;
class Audio;
class Collider;
class Graphics;
class Gui;
class Input;
class Log;
class Navigation;
class Physics;
class Prefs;
class Random;
class RenderTexture;
class Scene;
class SceneObject;
class Scenes;
class Time;
class Transform;
struct Contact;
struct TypeInfo;
class FrameHookLists;

// The hooks the engine calls on every running component each frame, as bits. A frame visits a
// component for a hook only if its type overrides it (TypeInfo::frameHooks).
enum FrameHookBits : uint8_t {
    kPhysicsTickHook = 1,
    kFrameHook = 2,
    kLateFrameHook = 4,
    kGuiHook = 8,
    kEveryFrameHook = 15,
};

class Component : public Trackable {
public:
    Component() = default;
    virtual ~Component();

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onFirstFrame() {}
    virtual void onPhysicsTick() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onAnimatorIk(int layer) {}
    // An image effect: on a camera's object, called after the camera drew, in component order,
    // each effect's destination the next one's source; draw `source` into `destination` with
    // graphics().blit. A registered type that overrides it is known as one (TypeInfo::rendersImage).
    virtual void onRenderImage(RenderTexture& source, RenderTexture& destination) {}
    virtual void onGui() {}
    virtual void onApplicationFocus(bool focused) {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onDestroy() {}

    // `lurk check` reads each scene without starting it and asks every component for faults a
    // level still runs with (each is logged at run time too): "Enemy.wayPoints: ...".
    virtual void checkContent(std::vector<std::string>& problems) const {}

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    // The registered type this component was made as; null for types made outside the registry.
    const TypeInfo* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy: the condition for getting hooks.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool isDestroyPending() const { return destroyPending_; }
    // Gets the per-frame hooks: active and enabled, its first frame done, not about to go.
    bool isRunning() const { return activeAndEnabled_ && firstFrameDone_ && !destroyPending_; }
    void destroy();  // this component goes at the end of the frame

    // Services.
    Time& time() const;
    Physics& physics() const;
    Navigation& navigation() const;
    Input& input() const;
    Prefs& prefs() const;
    Scenes& scenes() const;
    Random& random() const;
    Log& log() const;
    Ads& ads() const;
    Audio& audio() const;
    App& app() const;
    Assets& assets() const;
    Gui& gui() const;
    Graphics& graphics() const;

    // Timed sequences. A sequence runs at once up to its first wait. Switching the object off or
    // destroying the component ends them all; disabling the component does not.
    SequenceHandle start(Sequence sequence);
    SequenceHandle start(const std::string& name, Sequence sequence);
    void stop(const std::string& name);
    void stopAll();
    size_t runningSequenceCount() const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Registry;
    friend class FrameHookLists;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool queuedForFirstFrame_ = false;
    bool destroyPending_ = false;
    // The per-frame hooks its type has (every one for a type the registry does not know), and
    // the scene's lists of them it is on or waiting to join.
    uint8_t frameHooks_ = kEveryFrameHook;
    uint8_t listedFor_ = 0;
    uint64_t order_ = 0;  // its place in the order components were added to the scene
    std::vector<std::shared_ptr<SequenceControl>> sequences_;
};

}  // namespace lurk
