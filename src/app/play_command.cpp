/*
 * Turns the words of a game command line into DesktopOptions and starts the desktop host with
 * them. parsePlayArguments reads the words once, left to right, and throws UsageError at the first
 * it cannot follow. Given twice, an option keeps its later value, except that screenshots add up.
 * playGame then sets the type registration and the demo command, which the parser leaves alone,
 * and turns the host's result into an exit status.
 */
#include "app/play_command.h"

#include "app/command_line.h"
#include "app/usage.h"
#include "engine/app/window_settings.h"
#include "register_game.h"

namespace lurk {

namespace {

// Has to stay a line parseRunArguments accepts: one scene, and --trace written twice because it
// takes one channel at a time.
constexpr const char* kHeadlessDemo = "lurk run House --seconds 90 --input content/demo/house.input --trace enemy --trace level";

int windowSize(const std::string& option, const std::string& word) {
    const int pixels = parseNumber<int>(option, word, "a whole number of pixels");
    if (pixels < WindowSettings::kMinimumSize || pixels > WindowSettings::kMaximumSize) {
        throw UsageError(option + " expects " + std::to_string(WindowSettings::kMinimumSize) + " to " +
                         std::to_string(WindowSettings::kMaximumSize) + " pixels, got " + word);
    }
    return pixels;
}

double seconds(const std::string& option, const std::string& word) {
    const double value = parseNumber<double>(option, word, "a number of seconds");
    if (value < 0.0) throw UsageError(option + " expects 0 or more seconds, got " + word);
    return value;
}

}  // namespace

DesktopOptions parsePlayArguments(const std::vector<std::string>& args) {
    DesktopOptions options;
    bool awaitingAfter = false;  // a --screenshot not yet given its --after
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option. arg
        // stays bound to the option's own word, so messages still name it after i has moved. Call
        // it once per option.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (awaitingAfter && arg != "--after") {
            throw UsageError("--screenshot " + options.screenshots.back().file.string() + " needs --after SECONDS next");
        }
        if (arg == "--data-dir") {
            options.host.dataDirectory = pathValue(arg, value());
        } else if (arg == "--content") {
            options.host.contentDirectory = pathValue(arg, value());
        } else if (arg == "--scene") {
            options.host.scene = value();
        } else if (arg == "--width") {
            options.width = windowSize(arg, value());
        } else if (arg == "--height") {
            options.height = windowSize(arg, value());
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--windowed") {
            options.fullscreen = false;
        } else if (arg == "--screenshot") {
            // The 0.0 lasts only until the --after that must come next: --screenshot a.png --after
            // 2 ends as a.png at 2.0.
            options.screenshots.push_back({pathValue(arg, value()), 0.0});
            awaitingAfter = true;
        } else if (arg == "--after") {
            // awaitingAfter is true only once an entry has been pushed, so back() below has one to
            // change. A second --after in a row is refused here.
            if (!awaitingAfter) throw UsageError("--after follows a --screenshot FILE");
            options.screenshots.back().after = seconds(arg, value());
            awaitingAfter = false;
        } else if (arg == "--quit-after") {
            options.quitAfter = seconds(arg, value());
        } else if (arg == "--input") {
            options.host.inputScript = pathValue(arg, value());
        } else if (arg == "--dt") {
            options.fixedFrameTime = frameTimeValue(arg, value());
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--shadows") {
            const std::string& word = value();
            if (word != "on" && word != "off") throw UsageError("--shadows expects on or off, got " + word);
            options.shadows = word == "on";
        } else {
            throw UsageError("unknown option " + arg + " for the game");
        }
    }
    // The test at the top of the loop needs a following word, so a --screenshot that ends the line
    // is caught here.
    if (awaitingAfter) {
        throw UsageError("--screenshot " + options.screenshots.back().file.string() + " needs --after SECONDS next");
    }
    return options;
}

int playGame(DesktopOptions options) {
    if (!contentDirectoryExists(options.host.contentDirectory)) return kExitError;
    options.host.registerTypes = registerGameTypes;
    options.headlessDemo = kHeadlessDemo;
    return runDesktop(options) ? kExitOk : kExitError;
}

}  // namespace lurk
