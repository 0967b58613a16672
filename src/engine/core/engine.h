#pragma once
// The engine: every service, the scene now loaded, and the frame loop. Nothing here is global,
// so two engines can run side by side (a test does).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/sequence.h"
#include "platform/time.h"

namespace lurk {

class Animation;
class BackgroundSceneLoad;
class PointerEvents;
class WidgetFocus;

struct EngineOptions {
    std::filesystem::path contentRoot = "content";
    // Where the preferences file (and the game's save file) live; empty keeps preferences in
    // memory only.
    std::filesystem::path dataDirectory;
    uint32_t seed = 5489u;
    vec2 screenSize{1280.0f, 720.0f};
    bool readSceneIndex = true;
    // A background load's read still runs on its worker, but the frame it starts in waits for
    // it, so the frame a load switches at does not depend on the machine (deterministic runs).
    bool waitForSceneReads = false;
};

// Where services hook into the frame, in frame order.
enum class FrameStage { PhysicsStep, Animation, Audio, Render, Gui };

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Registry& registry() { return registry_; }
    Time& time() { return time_; }
    Physics& physics() { return *physics_; }
    PhysicsWorld& physicsWorld() { return *physicsWorld_; }
    Navigation& navigation() { return navigation_; }
    Input& input() { return input_; }
    Prefs& prefs() { return *prefs_; }
    Scenes& scenes() { return scenes_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Ads& ads() { return ads_; }
    Audio& audio() { return audio_; }
    App& app() { return app_; }
    Assets& assets() { return assets_; }
    Gui& gui() { return gui_; }
    Graphics& graphics() { return graphics_; }
    Animation& animation() { return *animation_; }
    SequenceScheduler& sequences() { return sequences_; }
    WidgetFocus& widgetFocus() { return *widgetFocus_; }
    Scene& scene() { return *scene_; }
    const EngineOptions& options() const { return options_; }

    // Replaces the scene now, between frames. Throws ContentError and keeps the old scene if the
    // new one is bad.
    void loadScene(const std::string& name);
    void loadSceneFile(const std::filesystem::path& file);
    void loadSceneText(const std::string& text, const std::string& fileLabel);

    // One frame of `unscaledSeconds`.
    void step(double unscaledSeconds);
    void run(int frames, double unscaledSeconds);

    // A hook into the frame at its stage. It runs for as long as the returned handle lives, so a
    // hook never outlives what it calls.
    using StageHook = std::shared_ptr<const void>;
    [[nodiscard]] StageHook addStageHook(FrameStage stage, std::function<void(float)> hook);
    void sendApplicationFocus(bool focused);
    void sendApplicationPause(bool paused);

private:
    std::unique_ptr<Scene> buildScene(const std::string& name);
    void replaceScene(std::unique_ptr<Scene> next);
    void advanceSceneLoad();
    void endFrame();
    void runStage(FrameStage stage, float dt);
    vec2 guiPointer() const;

    EngineOptions options_;
    Registry registry_;
    Time time_;
    Log log_;
    Input input_;
    std::unique_ptr<Prefs> prefs_;
    Scenes scenes_;
    Random random_;
    Ads ads_;
    Audio audio_;
    App app_;
    Assets assets_;
    Gui gui_;
    Graphics graphics_;
    std::unique_ptr<Animation> animation_;
    std::unique_ptr<PhysicsWorld> physicsWorld_;  // before every scene: colliders leave it as they go
    std::unique_ptr<Physics> physics_;
    Navigation navigation_;  // before every scene: agents leave its crowd as they go
    SequenceScheduler sequences_;
    std::unique_ptr<PointerEvents> pointerEvents_;
    std::unique_ptr<WidgetFocus> widgetFocus_;
    struct StageHookEntry {
        FrameStage stage;
        std::weak_ptr<const void> alive;
        std::function<void(float)> hook;
    };
    std::vector<StageHookEntry> stageHooks_;
    StageHook adsPump_;
    double physicsAccumulator_ = 0.0;
    std::unique_ptr<BackgroundSceneLoad> loading_;  // asked for, not yet switched to
    std::unique_ptr<Scene> scene_;  // last: it goes first, while the services still stand
};

// Registers the engine's own component types (clip player, audio source, widgets, cameras, meshes).
void registerEngineTypes(Registry& registry);

}  // namespace lurk
