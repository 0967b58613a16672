/*
 * Turns the words after run into HeadlessOptions and plays the scene with the headless host.
 * parseRunArguments first collects the words and only then works out the frame counts, because
 * --seconds and --loop are divided by the frame time and --dt may stand after them. runScene adds
 * the game's type registration and turns the host's result into an exit status.
 */
#include "app/run_command.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "app/command_line.h"
#include "app/usage.h"
#include "platform/time.h"
#include "register_game.h"

namespace lurk {

namespace {

// Judged by the text alone, and by case: cellar.json is a file, while cellar.JSON is taken as a
// name from the list.
bool isSceneFile(const std::string& scene) { return scene.ends_with(".json"); }

}  // namespace

HeadlessOptions parseRunArguments(const std::vector<std::string>& args) {
    HeadlessOptions options;
    std::string scene;
    // Empty until the option is given, so an explicit 0 still counts when --frames and --seconds
    // are checked against each other.
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> loopSeconds;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            if (!scene.empty()) {
                throw UsageError("run takes one scene, got \"" + scene + "\" and \"" + arg + "\"");
            }
            scene = arg;
            continue;
        }
        // Moves i on to the value, so that the loop skips it and args[i] in the messages below is
        // the value as typed.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--frames") {
            frames = parseNumber<int64_t>(arg, value(), "a number of frames");
            if (*frames < 0) {
                throw UsageError("--frames expects 0 or more frames, got " + std::to_string(*frames));
            }
        } else if (arg == "--seconds") {
            seconds = parseNumber<double>(arg, value(), "a number of seconds");
            if (*seconds < 0.0) {
                throw UsageError("--seconds expects 0 or more seconds, got " + args[i]);
            }
        } else if (arg == "--dt") {
            options.frameTime = frameTimeValue(arg, value());
        } else if (arg == "--loop") {
            loopSeconds = parseNumber<double>(arg, value(), "a number of seconds");
            if (*loopSeconds <= 0.0) throw UsageError("--loop expects a time above 0 seconds, got " + args[i]);
        } else if (arg == "--memory-report") {
            options.memoryReport = true;
        } else if (arg == "--input") {
            options.host.inputScript = pathValue(arg, value());
        } else if (arg == "--data-dir") {
            options.host.dataDirectory = pathValue(arg, value());
        } else if (arg == "--content") {
            options.host.contentDirectory = pathValue(arg, value());
        } else if (arg == "--trace") {
            const std::string channel = value();
            if (channel != "enemy" && channel != "level") {
                throw UsageError("--trace knows \"enemy\" and \"level\", got \"" + channel + "\"");
            }
            options.traces.push_back(channel);
        } else if (arg == "--seed") {
            options.seed = parseNumber<uint32_t>(arg, value(), "a whole number from 0 to 4294967295");
        } else {
            throw UsageError("unknown option " + arg + " for run");
        }
    }
    if (scene.empty()) {
        throw UsageError("run needs a scene: a name from the scene list, or a scene file ending in .json");
    }
    // Just one of the two fields is filled, and runScene tells the cases apart by an empty
    // sceneFile.
    if (isSceneFile(scene)) {
        options.host.sceneFile = scene;
    } else {
        options.host.scene = scene;
    }
    if (frames && seconds) {
        throw UsageError("run takes --frames or --seconds, not both");
    }
    if (frames) {
        options.frames = *frames;
    } else {
        // Rounded, since a quotient that should be whole can land just under it and a plain cast
        // would lose a frame. --seconds 5 --dt 0.02 gives 250 frames; --seconds 1 --dt 0.03 gives
        // 33.3, so 33.
        const double count = std::round(seconds.value_or(kDefaultRunSeconds) / options.frameTime);
        // Keeps the cast below defined: a double beyond the range of int64_t has no valid
        // conversion, and 1e15 is far inside it.
        if (count > 1e15) {
            throw UsageError("--seconds and --dt make more frames than a run can step");
        }
        options.frames = static_cast<int64_t>(count);
    }
    if (loopSeconds) {
        // A loop of 0.005 seconds at 0.02 a frame is 0.25 frames, which rounds to 0 and is refused
        // below.
        options.loopFrames = static_cast<int64_t>(std::round(*loopSeconds / options.frameTime));
        if (options.loopFrames < 1) {
            throw UsageError("--loop expects at least one frame's time (" + shortNumber(options.frameTime) +
                             " seconds), got " + shortNumber(*loopSeconds));
        }
    }
    return options;
}

int runScene(HeadlessOptions options) {
    // A scene by name needs the scene list; a scene file runs without a content directory.
    if (options.host.sceneFile.empty() && !contentDirectoryExists(options.host.contentDirectory)) return kExitError;
    options.host.registerTypes = registerGameTypes;
    return runHeadless(options) ? kExitOk : kExitError;
}

}  // namespace lurk
