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
    // Every this many frames the first scene is loaded again and the input script replayed
    // from its start, as if the run began anew; 0 never.
    int64_t loopFrames = 0;
    // Say on stderr how much memory is in use at run-time minutes 1, 5, 10 and every ten after.
    bool memoryReport = false;
};

// Steps the frames (fewer if the game quits) and says on stderr how many it ran. False, with
// the problem on stderr, when the game could not start or its scene could not be read.
bool runHeadless(const HeadlessOptions& options);

}  // namespace lurk
