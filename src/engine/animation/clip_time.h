#pragma once
// Moving a clip's time on as it plays: a looping clip wraps, one that does not holds at its end,
// and every event passed on the way is told in the order it is met. Clip players and animators
// share it, so a clip's events fire alike under both.

#include <functional>

#include "platform/animation.h"

namespace lurk {

// Moves `time` on by `seconds` of clip time. `atStart` says the move includes time 0 (the clip
// has just started), so events there fire; it is cleared. `passed` (may be empty) is told each
// event passed. True when a clip that does not loop has reached its end.
bool advanceClipTime(const AnimationClip& clip, double& time, bool& atStart, double seconds,
                     const std::function<void(const ClipEvent&)>& passed);

}  // namespace lurk
