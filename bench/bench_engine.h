#pragma once
// The engine every benchmark measures: headless, preferences in memory, no scene list read, so
// nothing outside the measured work touches the disk.

#include "engine/core/engine.h"

namespace lurk {

inline EngineOptions benchEngineOptions() {
    EngineOptions options;  // an empty data directory keeps preferences in memory
    options.readSceneIndex = false;
    return options;
}

}  // namespace lurk
