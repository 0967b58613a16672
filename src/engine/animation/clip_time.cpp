#include "engine/animation/clip_time.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace lurk {

namespace {
// A very short looping clip at a high speed could pass its end thousands of times in one frame;
// past this many passes the rest are skipped, events and all.
constexpr int kMostLoopsPerFrame = 16;
}  // namespace

bool advanceClipTime(const AnimationClip& clip, double& time, bool& atStart, double seconds,
                     const std::function<void(const ClipEvent&)>& passed) {
    const double length = clip.length;
    auto collect = [&](double from, double to, bool includeFrom) {
        if (!passed) {
            return;
        }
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
