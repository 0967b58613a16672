#pragma once
// One scene load spread over frames while the old scene runs on. The file is read and parsed on
// a worker thread, with the models it names that are not yet in the asset cache; building the
// objects and baking the navigation touch the registry, the asset cache and the services, so
// they stay on the main thread, one step at a frame's end.

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "platform/scenes.h"

namespace lurk {

class Engine;
struct ModelData;

class BackgroundSceneLoad {
public:
    // Starts the worker at once.
    BackgroundSceneLoad(Engine& engine, std::shared_ptr<SceneLoad> request);

    // Takes the next step if it can without waiting for the worker; with `wait`, takes every
    // step now. Throws ContentError when the scene is bad; the old scene is untouched then.
    void advance(bool wait = false);
    bool isReady() const { return stage_ == Stage::Ready; }
    std::unique_ptr<Scene> takeScene() { return std::move(scene_); }
    SceneLoad& request() { return *request_; }

    // Progress at each step's end; it reaches 0.9 only when the scene can be switched to.
    static constexpr float kReading = 0.1f;
    static constexpr float kParsed = 0.5f;
    static constexpr float kBuilt = 0.7f;
    static constexpr float kReady = 0.9f;

private:
    enum class Stage { Reading, Building, Baking, Ready };

    Engine& engine_;
    std::shared_ptr<SceneLoad> request_;
    std::string label_;
    Stage stage_ = Stage::Reading;
    // What the worker hands over: the parsed file and the models it read (null where one is
    // missing or bad: the scene's reader then reads it again and tells why).
    struct WorkerRead {
        nlohmann::json document;
        std::vector<std::pair<std::string, std::shared_ptr<const ModelData>>> models;
    };
    // The only thing shared with the worker: it owns copies of the paths, the label and the names.
    std::future<WorkerRead> parsed_;
    std::optional<nlohmann::json> document_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace lurk
