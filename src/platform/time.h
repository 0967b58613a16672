#pragma once
// Game time. Frame time is scaled by the time scale (0 pauses the game: no physics ticks and
// scaled waits stand still); real time is not. During a physics tick frameTime() is the fixed step.

#include <cstdint>

namespace lurk {

// Whether a clock at `now` has reached `deadline`. Frame times summed in floating point fall a
// hair short of a round deadline (150 frames of 0.02 s make 2.9999999999999996 s), and durations
// set in content are floats, which lie up to 6 parts in a hundred million off the decimal
// written (0.3f is 0.30000001192), so the deadline is met within a part in ten million, a slack
// far below any frame time.
inline bool timeReached(double now, double deadline) {
    const double scale = deadline > 1.0 ? deadline : (deadline < -1.0 ? -deadline : 1.0);
    return now + 1e-7 * scale >= deadline;
}

class Time {
public:
    float frameTime() const { return inPhysicsTick_ ? fixedStep_ : static_cast<float>(frameTime_); }
    float unscaledFrameTime() const { return static_cast<float>(unscaledFrameTime_); }
    float smoothedFrameTime() const { return static_cast<float>(smoothedFrameTime_); }
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float seconds);
    static constexpr float kDefaultMaximumFrameTime = 0.333f;
    float maximumFrameTime() const { return maximumFrameTime_; }

    float sinceStart() const { return static_cast<float>(sinceStart_); }       // scaled
    float sinceLevelLoad() const { return static_cast<float>(sinceStart_ - levelLoadedAt_); }
    float realTime() const { return static_cast<float>(realTime_); }           // unscaled
    double preciseFrameTime() const { return frameTime_; }
    double preciseUnscaledFrameTime() const { return unscaledFrameTime_; }
    double preciseSinceStart() const { return sinceStart_; }
    double preciseRealTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    void beginFrame(double unscaledSeconds);
    void setPhysicsTick(bool inTick) { inPhysicsTick_ = inTick; }
    void markLevelLoad() { levelLoadedAt_ = sinceStart_; }

    double frameTime_ = 0.0;
    double unscaledFrameTime_ = 0.0;
    double smoothedFrameTime_ = 0.0;
    double sinceStart_ = 0.0;
    double realTime_ = 0.0;
    double levelLoadedAt_ = 0.0;
    float fixedStep_ = 0.02f;
    float maximumFrameTime_ = kDefaultMaximumFrameTime;
    float timeScale_ = 1.0f;
    bool inPhysicsTick_ = false;
    uint64_t frameCount_ = 0;
};

}  // namespace lurk
