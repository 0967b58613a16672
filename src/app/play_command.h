#pragma once
// `lurk` with no command: the game in a window, at real time, from the start scene (build
// index 0 of the scene list) or from the scene named by --scene.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lurk {

struct Screenshot {
    std::filesystem::path file;
    double after = 0.0;  // seconds since the game started
};

struct PlayOptions {
    std::filesystem::path dataDirectory;  // empty: defaultDataDirectory()
    std::filesystem::path contentDirectory = "content";
    std::string scene;  // empty: the start scene
    std::optional<int> width, height;  // over window.json
    std::optional<bool> fullscreen;
    std::vector<Screenshot> screenshots;  // in the order given
    std::optional<double> quitAfter;  // seconds since the game started
    std::filesystem::path inputScript;  // scripted input in place of the devices
    bool stats = false;  // startup time, frames per second, peak memory
};

// The options (no command word). Throws UsageError.
PlayOptions parsePlayArguments(const std::vector<std::string>& args);

// Returns the exit status; with no display it says so, names the headless demo and fails.
int playGame(const PlayOptions& options);

}  // namespace lurk
