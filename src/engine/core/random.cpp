// Seedable random numbers (platform/random.h).
//
// Every draw is computed here from the raw 32-bit outputs of std::mt19937, whose sequence the
// C++ standard fixes, rather than through std::uniform_*_distribution, whose algorithms each
// standard library chooses for itself. So a seed gives the same numbers on every platform and
// compiler, which recorded play and `lurk run` rely on.

#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace lurk {

namespace {

// A draw in [0, 1], both ends included: each of the 2^32 outputs over the largest one.
double unitInclusive(std::mt19937& generator) {
    constexpr double kLargest = 4294967295.0;
    return static_cast<double>(static_cast<std::uint32_t>(generator())) / kLargest;
}

}  // namespace

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // The span fits 32 bits unsigned even for [INT_MIN, INT_MAX).
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-shift, with rejection of the few low products that would bias it.
    auto draw = static_cast<std::uint32_t>(generator_());
    std::uint64_t product = static_cast<std::uint64_t>(draw) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            draw = static_cast<std::uint32_t>(generator_());
            product = static_cast<std::uint64_t>(draw) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::range(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        return min;
    }
    if (max < min) {
        std::swap(min, max);
    }
    // In double the interpolation neither overflows nor loses the float ends; the clamp keeps
    // its rounding inside [min, max], and then rounding to float cannot leave it either, since
    // both ends are floats.
    const double low = min;
    const double high = max;
    const double point = std::clamp(low + unitInclusive(generator_) * (high - low), low, high);
    return static_cast<float>(point);
}

float Random::value() {
    return static_cast<float>(unitInclusive(generator_));
}

vec3 Random::insideUnitSphere() {
    // Rejection from the enclosing cube: uniform in the ball, about 1.9 draws of three on average.
    for (;;) {
        const vec3 point{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        // glm::dot, as glm::length computes it: a point kept here has length() <= 1.
        if (glm::dot(point, point) <= 1.0f) {
            return point;
        }
    }
}

}  // namespace lurk
