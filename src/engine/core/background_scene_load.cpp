/*
 * Carries one scene load from file to finished Scene in stages. The constructor starts a worker
 * that parses the document and reads the models the cache lacks; advance then moves that result
 * into the asset cache, builds the Scene and prepares its navigation. An exception on the worker
 * waits in the future and comes out of advance, on the caller's thread.
 */
#include "engine/core/background_scene_load.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "engine/core/json_file.h"
#include "engine/core/scene_file.h"
#include "engine/model/model_file.h"
#include "engine/navigation/navigation_world.h"
#include "platform/content_error.h"

namespace lurk {

BackgroundSceneLoad::BackgroundSceneLoad(Engine& engine, std::shared_ptr<SceneLoad> request)
    : engine_(engine), request_(std::move(request)) {
    const std::filesystem::path file = engine_.scenes().fileOf(request_->sceneName());
    label_ = file.filename().string();
    parsed_ = std::async(std::launch::async, [file, label = label_, root = engine_.assets().root(),
                                              cached = engine_.assets().modelNames()] {
        WorkerRead read{readContentJson(file, label), {}};
        for (const std::string& name : modelsNamedIn(read.document)) {
            if (cached.contains(name)) continue;
            std::string problem;
            read.models.emplace_back(name, readModelFile(root, name, problem));
        }
        return read;
    });
    EngineSide::setProgress(*request_, kReading);
}

void BackgroundSceneLoad::advance(bool wait) {
    do {
        switch (stage_) {
            case Stage::Reading: {
                // Without wait or waitForSceneReads this only polls, so the frame goes on;
                // otherwise get() below blocks until the worker is done.
                if (!wait && !engine_.options().waitForSceneReads && parsed_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
                WorkerRead read = parsed_.get();  // rethrows the worker's ContentError
                for (auto& [name, model] : read.models) engine_.assets().keepModel(name, std::move(model));
                // Kept in a member because, without wait, Building runs in a later call.
                document_ = std::move(read.document);
                EngineSide::setProgress(*request_, kParsed);
                stage_ = Stage::Building;
                break;
            }
            case Stage::Building: {
                const std::string& name = request_->sceneName();
                auto next = std::make_unique<Scene>(engine_, name, engine_.scenes().indexOf(name));
                // Built into a local, so a throw here leaves scene_ empty and the stage at
                // Building.
                readSceneDocument(*next, *document_, label_);
                document_.reset();
                scene_ = std::move(next);
                EngineSide::setProgress(*request_, kBuilt);
                stage_ = Stage::Baking;
                break;
            }
            case Stage::Baking:
                engine_.navigation().world().prepare(*scene_, label_);
                EngineSide::setProgress(*request_, kReady);
                stage_ = Stage::Ready;
                break;
            case Stage::Ready:
                // With wait set, this is the loop's only exit short of an exception.
                return;
        }
    } while (wait);
}

}  // namespace lurk
