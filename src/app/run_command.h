#pragma once
// `lurk run`: one scene, headless (engine/app/headless_host.h), stepped at a fixed frame time
// with optional scripted input, printing every debug-log line as it is written. The same
// options give the same output.

#include <string>
#include <vector>

#include "engine/app/headless_host.h"

namespace lurk {

inline constexpr double kDefaultRunSeconds = 5.0;

// The arguments after "run": a name from the scene list, or a scene file whose path ends in
// ".json", and the options. Throws UsageError.
HeadlessOptions parseRunArguments(const std::vector<std::string>& args);

// Returns the exit status; problems go to stderr, the debug log to stdout.
int runScene(HeadlessOptions options);

}  // namespace lurk
