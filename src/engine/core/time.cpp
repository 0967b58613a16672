#include "platform/time.h"

#include <algorithm>

namespace lurk {

void Time::setFixedStep(float seconds) { fixedStep_ = std::max(seconds, 0.0001f); }

void Time::beginFrame(double unscaledSeconds) {
    ++frameCount_;
    realTime_ += unscaledSeconds;
    // A long stall (a breakpoint, a slow load) is not replayed as one giant step.
    unscaledFrameTime_ = std::min(unscaledSeconds, static_cast<double>(maximumFrameTime_));
    frameTime_ = unscaledFrameTime_ * timeScale_;
    sinceStart_ += frameTime_;
    smoothedFrameTime_ = frameCount_ == 1 ? frameTime_ : smoothedFrameTime_ + 0.2 * (frameTime_ - smoothedFrameTime_);
}

}  // namespace lurk
