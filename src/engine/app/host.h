#pragma once
// What the two hosts of the game share in starting it: the desktop host (desktop_host.h: a
// window, its devices, real time) and the headless one (headless_host.h: a fixed frame time and
// no window). Each makes the engine from these options, starts it, then loads the first scene.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace lurk {

struct HostOptions {
    std::filesystem::path contentDirectory = "content";
    std::filesystem::path dataDirectory;  // empty: defaultDataDirectory()
    // The game's component types, registered before any scene is read.
    std::function<void(Registry&)> registerTypes;
    // The first scene: a scene file if one is given, else a name from the scene list, else the
    // start scene (build index 0 of the list).
    std::string scene;
    std::filesystem::path sceneFile;
    std::filesystem::path inputScript;  // scripted input in place of the devices; empty: none
};

// The engine's options: the content and data folders, the data folder made if it is not there.
// Throws std::runtime_error when it cannot be made.
EngineOptions hostEngineOptions(const HostOptions& options);

// Registers the game's types, prints the debug log on standard output (the lines written as the
// engine started, such as a preferences file set aside, first; then each as it is written) and
// hands the engine the input script, if one is named. Throws when the script cannot be read.
// Returns the script (the engine's input owns it), or null.
const ScriptedInput* startHostedEngine(Engine& engine, const HostOptions& options);

// Throws ContentError for a scene that cannot be read, and std::runtime_error when no scene is
// named and the scene list names none.
void loadFirstScene(Engine& engine, const HostOptions& options);

}  // namespace lurk
