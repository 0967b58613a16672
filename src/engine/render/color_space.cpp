#include "engine/render/color_space.h"

#include <cmath>

namespace lurk {

// Values past 1 (a light brighter than white) follow the same curve on.
float linearFromSrgb(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

}  // namespace lurk
