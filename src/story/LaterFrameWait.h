#pragma once
// A wait of game time that always ends in a later frame than it began, so something switched on
// for zero seconds is still drawn once: `co_await start(waitIntoLaterFrame(time(), seconds))`.

#include <cstdint>

#include "platform/sequence.h"
#include "platform/time.h"

namespace lurk {

inline Sequence waitIntoLaterFrame(const Time& time, double secondsToWait) {
    const uint64_t startFrame = time.frameCount();
    co_await seconds(secondsToWait);
    if (time.frameCount() == startFrame) co_await nextFrame();
}

}  // namespace lurk
