#pragma once
// Moving a clip's time on as it plays: a looping clip wraps, one that does not holds at its end,
// and every event passed on the way is told in the order it is met. Clip players and animators
// share it, so a clip's events fire alike under both.

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/time.h"

namespace lurk {

// A very short looping clip at a high speed could pass its end thousands of times in one frame;
// past this many passes the rest are skipped, events and all.
inline constexpr int kMostLoopsPerFrame = 16;

// Moves `time` on by `seconds` of clip time. `atStart` says the move includes time 0 (the clip
// has just started), so events there fire; it is cleared. `passed(event)` is told each event
// passed (a template, not a std::function, so a frame's advance allocates nothing). True when a
// clip that does not loop has reached its end.
template <class Passed>
bool advanceClipTime(const AnimationClip& clip, double& time, bool& atStart, double seconds, Passed&& passed) {
    const double length = clip.length;
    auto collect = [&](double from, double to, bool includeFrom) {
        for (const ClipEvent& e : clip.events) {
            const bool passedBefore = !includeFrom && timeReached(from, e.time);
            if (!passedBefore && timeReached(to, e.time)) {
                passed(e);
            }
        }
    };
    double from = time;
    bool includeFrom = atStart;
    atStart = false;
    double to = from + seconds;
    if (clip.loop && length > 0.0) {
        for (int pass = 0; timeReached(to, length); ++pass) {
            if (pass == kMostLoopsPerFrame) {
                to = std::fmod(to, length);
                break;
            }
            collect(from, length, includeFrom);
            to = std::max(0.0, to - length);
            from = 0.0;
            includeFrom = true;  // each new pass begins at 0, and an event there is passed again
        }
        collect(from, to, includeFrom);
        time = to;
        return false;
    }
    const bool ends = timeReached(to, length);
    if (ends) {
        to = length;
    }
    collect(from, to, includeFrom);
    time = to;
    return ends;
}

}  // namespace lurk
