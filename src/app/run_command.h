#pragma once
// `lurk run`: one scene, headless, stepped at a fixed frame time with optional scripted input,
// printing every debug-log line as it is written. The same options give the same output.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace lurk {

inline constexpr double kDefaultRunSeconds = 5.0;

struct RunOptions {
    // A name from the scene list, or a scene file whose path ends in ".json".
    std::string scene;
    int64_t frames = 0;
    double frameTime = 0.02;
    std::filesystem::path inputScript;    // empty: no input
    std::filesystem::path dataDirectory;  // empty: defaultDataDirectory()
    std::filesystem::path contentDirectory = "content";
    uint32_t seed = EngineOptions{}.seed;
    std::vector<std::string> traces;  // --trace CHANNEL: "enemy" prints the enemy's timeline
};

// The arguments after "run". Throws UsageError.
RunOptions parseRunArguments(const std::vector<std::string>& args);

// Returns the exit status; problems go to stderr, the debug log to stdout.
int runScene(const RunOptions& options);

}  // namespace lurk
