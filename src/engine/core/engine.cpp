/*
 * Runs the game frame by frame: the constructor sets up the services and an empty first scene,
 * step takes one frame through them in a fixed order, and the load functions swap scenes. A load
 * builds the new Scene and prepares its navigation before replaceScene destroys the old one, so a
 * ContentError from reading leaves the running scene in place. Background loads end in the same
 * replaceScene, called from endFrame once the frame's passes are over. Other code joins the frame
 * through stage hooks, which last as long as their handles.
 */
#include "engine/core/engine.h"

#include "engine/ads/ads_settings.h"
#include "engine/animation/animation.h"
#include "engine/core/background_scene_load.h"
#include "engine/core/engine_side.h"
#include "engine/core/frame_hook_lists.h"
#include "engine/core/json_file.h"
#include "engine/core/scene_file.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widget_focus.h"
#include "platform/content_error.h"

namespace lurk {

namespace {
// Physics steps are met within a nanosecond so that frames of exactly one step always tick.
constexpr double kStepSlack = 1e-9;

}  // namespace

// prefs_ is null until the body sets it, so nothing built in the initializer list may call
// prefs().
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      assets_(options_.contentRoot),
      animation_(std::make_unique<Animation>()),
      physicsWorld_(std::make_unique<PhysicsWorld>(*this)),
      physics_(std::make_unique<Physics>(*physicsWorld_)),
      sequences_(time_),
      pointerEvents_(std::make_unique<PointerEvents>()),
      widgetFocus_(std::make_unique<WidgetFocus>()) {
    registerEngineTypes(registry_);
    prefs_ = options_.dataDirectory.empty() ? std::make_unique<Prefs>()
                                            : std::make_unique<Prefs>(options_.dataDirectory / "prefs.json");
    if (!prefs_->loadProblem().empty()) log_.write(prefs_->loadProblem());
    // log_ is declared before prefs_ and so outlives it, which keeps this callback's target alive.
    prefs_->setProblemReport([this](const std::string& problem) { log_.write(problem); });
    random_.seed(options_.seed);
    app_.setDataDirectory(options_.dataDirectory);
    app_.setScreenSize(options_.screenSize);
    const auto scenesFolder = options_.contentRoot / "scenes";
    if (options_.readSceneIndex && std::filesystem::exists(scenesFolder / "index.json")) scenes_.readIndex(scenesFolder);
    std::string settingsProblem;
    ads_.setSettings(readAdsSettings(options_.contentRoot / "settings.json", settingsProblem));
    if (!settingsProblem.empty()) log_.write(settingsProblem);
    app_.allowUrl(ads_.settings().termsUrl);
    app_.allowUrl(ads_.settings().privacyUrl);
    // Advert events reach the game on the main thread, after the frame's GUI pass.
    adsPump_ = addStageHook(FrameStage::Gui, [this](float) { ads_.pump(time_.preciseUnscaledFrameTime()); });
    // step and replaceScene dereference scene_ without a check, so there has to be a scene from
    // the start.
    scene_ = std::make_unique<Scene>(*this, "", -1);
}

Engine::~Engine() {
    // Goes before the save, so that preferences changed while the scene is torn down are still
    // written.
    scene_.reset();
    if (prefs_->hasUnsavedChanges()) prefs_->save();
}

std::unique_ptr<Scene> Engine::buildScene(const std::string& name) {
    if (!scenes_.contains(name)) {
        throw ContentError("no scene \"" + name + "\" in " + (options_.contentRoot / "scenes" / "index.json").string());
    }
    const std::filesystem::path file = scenes_.fileOf(name);
    auto next = std::make_unique<Scene>(*this, name, scenes_.indexOf(name));
    readSceneDocument(*next, readContentJson(file, file.filename().string()), file.filename().string());
    navigation_.world().prepare(*next, file.filename().string());
    return next;
}

void Engine::loadScene(const std::string& name) { replaceScene(buildScene(name)); }

// The file's stem names the scene: "levels/Hall.json" gives the scene "Hall" with the label
// "Hall.json". Unlike buildScene, this does not ask whether the index contains the name.
void Engine::loadSceneFile(const std::filesystem::path& file) {
    const std::string label = file.filename().string();
    const std::string name = file.stem().string();
    auto next = std::make_unique<Scene>(*this, name, scenes_.indexOf(name));
    readSceneDocument(*next, readContentJson(file, label), label);
    navigation_.world().prepare(*next, label);
    replaceScene(std::move(next));
}

void Engine::loadSceneText(const std::string& text, const std::string& fileLabel) {
    const std::string name = std::filesystem::path(fileLabel).stem().string();
    auto next = std::make_unique<Scene>(*this, name, scenes_.indexOf(name));
    readSceneDocument(*next, parseContentJson(text, fileLabel), fileLabel);
    navigation_.world().prepare(*next, fileLabel);
    replaceScene(std::move(next));
}

// The old objects are destroyed while their Scene still exists; the assignment then frees it.
// joinAll comes last, so physics, navigation, render settings, the level-load mark and the active
// scene's name are all in place before the new objects join.
void Engine::replaceScene(std::unique_ptr<Scene> next) {
    EngineSide::destroyAll(*scene_);
    scene_ = std::move(next);
    physicsWorld_->beginScene(*scene_);
    navigation_.world().activate(*scene_);
    try {
        // The old scene is already gone here, so bad render settings cannot cancel the load:
        // defaults take their place and the problem is logged.
        graphics_.settings() = readRenderSettings(scene_->settings(), scene_->name() + ".json");
    } catch (const ContentError& e) {
        graphics_.settings() = RenderSettings{};
        log_.write(e.what());
    }
    EngineSide::markLevelLoad(time_);
    EngineSide::setActive(scenes_, scene_->name());
    EngineSide::joinAll(*scene_);
}

void Engine::step(double unscaledSeconds) {
    EngineSide::beginFrame(time_, unscaledSeconds);
    input_.beginFrame(time_.preciseRealTime());
    // An advert on screen is over the game's widgets: a press on it (its Close) reaches none.
    pointerEvents_->route(*scene_, input_, ads_.overlay().empty());
    widgetFocus_->update(*scene_, input_, ads_.overlay().empty());
    EngineSide::runFirstFrames(*scene_);

    // Frame time is saved up and spent in whole fixed steps, and the remainder carries over. With
    // a step of 0.02 s and frames of 0.05 s, the first frame ticks twice and keeps 0.01; the
    // second has 0.06 and ticks three times.
    physicsAccumulator_ += time_.preciseFrameTime();
    // Read once, so a change made during a tick applies from the next frame.
    const double fixedStep = time_.fixedStep();
    while (physicsAccumulator_ + kStepSlack >= fixedStep) {
        physicsAccumulator_ -= fixedStep;
        // The flag is up for the tick hooks, the simulation and the PhysicsStep stage, and down
        // again before the per-frame hooks run.
        EngineSide::setPhysicsTick(time_, true);
        EngineSide::frameHooks(*scene_).runPhysicsTick();
        physicsWorld_->step(static_cast<float>(fixedStep));
        runStage(FrameStage::PhysicsStep, static_cast<float>(fixedStep));
        EngineSide::setPhysicsTick(time_, false);
    }

    EngineSide::frameHooks(*scene_).runFrame();
    sequences_.resumeDue();
    animation_->advance(time_.preciseFrameTime());
    navigation_.world().moveAgents(time_.frameTime());
    runStage(FrameStage::Animation, time_.frameTime());
    // Comes after animation and agent movement, so late hooks see where this frame has put things.
    EngineSide::frameHooks(*scene_).runLateFrame();
    EngineSide::advance(audio_, time_.preciseUnscaledFrameTime());
    runStage(FrameStage::Audio, time_.unscaledFrameTime());
    runStage(FrameStage::Render, time_.unscaledFrameTime());
    EngineSide::beginPass(gui_, app_.screenSize(), guiPointer(), input_.pointerHeld(), input_.pointerWentDown(),
                          input_.pointerWentUp());
    EngineSide::frameHooks(*scene_).runGui();
    runStage(FrameStage::Gui, time_.unscaledFrameTime());
    endFrame();
}

vec2 Engine::guiPointer() const {
    // Input's pointer has its origin at the bottom left; the GUI pass's at the top left.
    const vec2 p = input_.pointerPosition();
    // On a screen 720 high, a pointer at y 700 becomes y 20; x stays the same.
    return {p.x, app_.screenSize().y - p.y};
}

void Engine::run(int frames, double unscaledSeconds) {
    for (int i = 0; i < frames; ++i) step(unscaledSeconds);
}

// Destroyed objects are collected, preferences saved and scenes switched here because none of the
// frame's hook passes is under way any more. The load comes last, since it may replace the scene
// the earlier steps work on.
void Engine::endFrame() {
    EngineSide::collectDestroyed(*scene_);
    if (prefs_->hasUnsavedChanges()) prefs_->save();
    if (std::string refusal = EngineSide::takeRefusal(scenes_); !refusal.empty()) log_.write(refusal);
    advanceSceneLoad();
}

// Handles one load at a time: a new request is taken only when loading_ is empty. A request that
// is not in the background goes through all its stages in this one call; a background one takes at
// most one stage a call, so it can switch on the third call at the earliest.
void Engine::advanceSceneLoad() {
    if (!loading_) {
        if (std::shared_ptr<SceneLoad> next = EngineSide::takePending(scenes_)) {
            loading_ = std::make_unique<BackgroundSceneLoad>(*this, std::move(next));
        }
    }
    if (!loading_) return;
    SceneLoad& request = loading_->request();
    try {
        loading_->advance(!request.inBackground());
    } catch (const ContentError& e) {
        log_.write(e.what());
        // request refers to an object that loading_ may be the last to own, so finish has to come
        // before the reset.
        EngineSide::finish(request, false);
        loading_.reset();
        return;
    }
    // A finished load waits here, frame after frame, until allowActivation is set, and holds back
    // later requests meanwhile.
    if (!loading_->isReady() || !request.allowActivation) return;
    replaceScene(loading_->takeScene());
    EngineSide::finish(request, true);
    loading_.reset();
}

Engine::StageHook Engine::addStageHook(FrameStage stage, std::function<void(float)> hook) {
    // The int's value is never read; it only gives the handle a lifetime for the entry's weak
    // pointer to watch.
    StageHook handle = std::make_shared<int>(0);
    stageHooks_.push_back({stage, handle, std::move(hook)});
    return handle;
}

void Engine::runStage(FrameStage stage, float dt) {
    // Entries are erased only before the loop, so indexes hold during it; a handle dropped by an
    // earlier hook in the same pass is caught by the check below.
    std::erase_if(stageHooks_, [](const StageHookEntry& entry) { return entry.alive.expired(); });
    // By index: a hook may add another, which runs from this stage's next pass on.
    for (size_t i = 0, count = stageHooks_.size(); i < count; ++i) {
        if (stageHooks_[i].stage == stage && !stageHooks_[i].alive.expired()) stageHooks_[i].hook(dt);
    }
}

void Engine::sendApplicationFocus(bool focused) {
    EngineSide::forEachRunning(*scene_, [focused](Component& c) { c.onApplicationFocus(focused); });
}

void Engine::sendApplicationPause(bool paused) {
    EngineSide::forEachRunning(*scene_, [paused](Component& c) { c.onApplicationPause(paused); });
    // Saved after the components have heard of the pause, so what they store in response is
    // written without waiting for another frame to end.
    if (paused && prefs_->hasUnsavedChanges()) prefs_->save();
}

}  // namespace lurk
