#pragma once
// The engine's way to what only the engine calls on the platform's classes: the frame's clock,
// the registers of sources, cameras, meshes and lights, the GUI pass, building a scene and its
// frame passes, scene loads, and the animation stage. Those members are private in the headers
// the game includes, with this class as their one friend, so game code cannot call them; engine
// code that drives a service says so at the call: `EngineSide::joinAll(scene)`.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation.h"
#include "platform/animator.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/gui.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace lurk {

class EngineSide {
public:
    // The frame's clock.
    static void beginFrame(Time& time, double unscaledSeconds) { time.beginFrame(unscaledSeconds); }
    static void setPhysicsTick(Time& time, bool inTick) { time.setPhysicsTick(inTick); }
    static void markLevelLoad(Time& time) { time.markLevelLoad(); }

    // Sound: the sources that play, what was heard, and the audio stage.
    static void add(Audio& audio, AudioSource& source) { audio.add(source); }
    static void remove(Audio& audio, AudioSource& source) { audio.remove(source); }
    static const std::vector<AudioSource*>& sources(const Audio& audio) { return audio.sources(); }
    static void setSourceRemovedListener(Audio& audio, std::function<void(const AudioSource&)> listener) {
        audio.setSourceRemovedListener(std::move(listener));
    }
    static void record(Audio& audio, PlayedSound sound) { audio.record(std::move(sound)); }
    static void advance(Audio& audio, double unscaledDt) { audio.advance(unscaledDt); }
    static void advance(AudioSource& source, double dt) { source.advance(dt); }

    // Drawing: what Graphics lists, and the renderer's blit.
    static void add(Graphics& graphics, Camera& camera) { graphics.add(camera); }
    static void remove(Graphics& graphics, Camera& camera) { graphics.remove(camera); }
    static void add(Graphics& graphics, MeshRenderer& renderer) { graphics.add(renderer); }
    static void remove(Graphics& graphics, MeshRenderer& renderer) { graphics.remove(renderer); }
    static void add(Graphics& graphics, Light& light) { graphics.add(light); }
    static void remove(Graphics& graphics, Light& light) { graphics.remove(light); }
    static void setBlitter(Graphics& graphics, Graphics::Blitter blitter) { graphics.setBlitter(std::move(blitter)); }

    static void beginPass(Gui& gui, vec2 screenSize, vec2 pointer, bool pointerHeld, bool pointerWentDown,
                          bool pointerWentUp) {
        gui.beginPass(screenSize, pointer, pointerHeld, pointerWentDown, pointerWentUp);
    }

    static void setUrlOpener(App& app, std::function<void(const std::string&)> opener) {
        app.setUrlOpener(std::move(opener));
    }

    // The scene: building it, bringing it to life, its frame passes and its end.
    static void addTemplate(Scene& scene, std::unique_ptr<ObjectTemplate> objectTemplate) {
        scene.addTemplate(std::move(objectTemplate));
    }
    static void beginBuild(Scene& scene) { scene.beginBuild(); }
    static void endBuild(Scene& scene) { scene.endBuild(); }
    static void joinAll(Scene& scene) { scene.joinAll(); }
    static void runFirstFrames(Scene& scene) { scene.runFirstFrames(); }
    static FrameHookLists& frameHooks(Scene& scene) { return scene.frameHooks(); }
    template <class Hook>
    static void forEachRunning(Scene& scene, Hook&& hook) {
        scene.forEachRunning(std::forward<Hook>(hook));
    }
    static void collectDestroyed(Scene& scene) { scene.collectDestroyed(); }
    static void destroyAll(Scene& scene) { scene.destroyAll(); }
    // What objects, transforms and components tell their scene.
    static void attachComponent(Scene& scene, Component& component) { scene.attachComponent(component); }
    static void applyActivation(Scene& scene, SceneObject& root) { scene.applyActivation(root); }
    static void applyEnabled(Scene& scene, Component& component) { scene.applyEnabled(component); }
    static void requestDestroy(Scene& scene, SceneObject& object) { scene.requestDestroy(object); }
    static void requestDestroy(Scene& scene, Component& component) { scene.requestDestroy(component); }
    static void setRoot(Scene& scene, SceneObject& object, bool isRoot) { scene.setRoot(object, isRoot); }

    // Scene loads.
    static void setProgress(SceneLoad& load, float progress) { load.setProgress(progress); }
    static void finish(SceneLoad& load, bool ok) { load.finish(ok); }
    static std::shared_ptr<SceneLoad> takePending(Scenes& scenes) { return scenes.takePending(); }
    static std::string takeRefusal(Scenes& scenes) { return scenes.takeRefusal(); }
    static void setActive(Scenes& scenes, const std::string& name) { scenes.setActive(name); }

    // The animation stage.
    static void advance(ClipPlayer& player, double dt, ClipPose& pose) { player.advance(dt, pose); }
    static void advance(Animator& animator, double dt, ClipPose& pose, ClipPose& upper) {
        animator.advance(dt, pose, upper);
    }
};

}  // namespace lurk
