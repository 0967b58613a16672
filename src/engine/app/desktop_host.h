#pragma once
// The game in a window: SDL's window and devices, the OpenGL renderer, the GUI screen and the
// sound device around the engine, stepped at real time until the player quits.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/host.h"

namespace lurk {

struct Screenshot {
    std::filesystem::path file;
    double after = 0.0;  // seconds since the game started (of game time with a fixed frame time)
};

struct DesktopOptions {
    HostOptions host;  // with no input script, the window's devices play
    std::optional<int> width, height;  // over window.json
    std::optional<bool> fullscreen;
    std::vector<Screenshot> screenshots;  // in the order given
    std::optional<double> quitAfter;  // seconds since the game started
    bool stats = false;  // startup time, frames per second, peak memory
    bool shadows = true;  // false: no light casts a shadow, whatever the scene says
    // Each frame steps the game this long however long it took, and the screenshots' and
    // quitAfter's seconds are the game's: a scripted run plays as the headless one does.
    std::optional<double> fixedFrameTime;
    // The command that plays without a display, named when there is none.
    std::string headlessDemo;
};

// Plays until the player quits (or `quitAfter`). False, with the problem on stderr, when there
// is no display, the game could not start, or a screenshot could not be saved.
bool runDesktop(const DesktopOptions& options);

}  // namespace lurk
