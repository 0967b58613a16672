#pragma once
// The game with no window: one scene stepped at a fixed frame time, with scripted input if
// given, printing every debug-log line as it is written. The same options give the same output.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/host.h"

namespace lurk {

struct HeadlessOptions {
    HostOptions host;
    int64_t frames = 0;
    double frameTime = 0.02;
    uint32_t seed = EngineOptions{}.seed;
    std::vector<std::string> traces;  // log channels to print too ("enemy", "level")
};

// Steps the frames (fewer if the game quits) and says on stderr how many it ran. False, with
// the problem on stderr, when the game could not start or its scene could not be read.
bool runHeadless(const HeadlessOptions& options);

}  // namespace lurk
