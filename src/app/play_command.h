#pragma once
// `lurk` with no command: the game in a window (engine/app/desktop_host.h), at real time, from
// the start scene (build index 0 of the scene list) or from the scene named by --scene.

#include <string>
#include <vector>

#include "engine/app/desktop_host.h"

namespace lurk {

// The options (no command word). Throws UsageError.
DesktopOptions parsePlayArguments(const std::vector<std::string>& args);

// Returns the exit status; with no display it says so, names the headless demo and fails.
int playGame(DesktopOptions options);

}  // namespace lurk
