#pragma once
// The level's timeline for `lurk run --trace level`: what the player picks up, unlocks, opens and
// solves and where he hides, stamped with the seconds since the level loaded.

#include <string>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/time.h"

namespace lurk {

inline void traceLevel(const Component& by, const std::string& what) {
    by.log().trace("level", by.time().sinceLevelLoad(), what);
}

}  // namespace lurk
