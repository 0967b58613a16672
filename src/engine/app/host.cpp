/*
 * Brings a host's engine up in steps that build on each other: hostEngineOptions settles the
 * folders the engine is made with, startHostedEngine connects types, log and input to it, and
 * loadFirstScene picks what to play. The scene comes last because reading it needs the component
 * types already registered.
 */
#include "engine/app/host.h"

#include <iostream>
#include <stdexcept>
#include <system_error>

#include "platform/input.h"

namespace lurk {

namespace {

// std::endl flushes each line, so what was logged is out even if the process dies right after.
void printLogLine(const std::string& line) { std::cout << line << std::endl; }

}  // namespace

EngineOptions hostEngineOptions(const HostOptions& options) {
    EngineOptions engineOptions;
    engineOptions.contentRoot = options.contentDirectory;
    engineOptions.dataDirectory = options.dataDirectory.empty() ? defaultDataDirectory() : options.dataDirectory;
    std::error_code error;
    // A directory that already exists is not an error here, so `error` is set only when the folder
    // cannot be had.
    std::filesystem::create_directories(engineOptions.dataDirectory, error);
    if (error) {
        throw std::runtime_error("cannot make the data directory \"" + engineOptions.dataDirectory.string() +
                                 "\": " + error.message());
    }
    return engineOptions;
}

const ScriptedInput* startHostedEngine(Engine& engine, const HostOptions& options) {
    if (options.registerTypes) options.registerTypes(engine.registry());
    // The sink is set after this loop to receive later lines; these were written before it
    // existed.
    for (const std::string& line : engine.log().lines()) printLogLine(line);
    engine.log().setSink(printLogLine);
    if (options.inputScript.empty()) return nullptr;
    std::unique_ptr<ScriptedInput> script = ScriptedInput::fromFile(options.inputScript.string());
    // Taken before the move, which leaves `script` null.
    const ScriptedInput* installed = script.get();
    engine.input().setSource(std::move(script));
    return installed;
}

void loadFirstScene(Engine& engine, const HostOptions& options) {
    if (!options.sceneFile.empty()) {
        engine.loadSceneFile(options.sceneFile);
    } else if (!options.scene.empty()) {
        engine.loadScene(options.scene);
    } else if (engine.scenes().count() > 0) {
        // The count was checked above, so index 0 exists.
        engine.loadScene(engine.scenes().nameAt(0));
    } else {
        throw std::runtime_error("the scene list " + (options.contentDirectory / "scenes" / "index.json").string() +
                                 " names no start scene");
    }
}

}  // namespace lurk
