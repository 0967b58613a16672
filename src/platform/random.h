#pragma once
// Seedable random numbers; each engine has its own generator.

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace lurk {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : generator_(seed) {}
    void seed(uint32_t seed) { generator_.seed(seed); }

    // In [min, max); min when the range is empty.
    int range(int min, int maxExclusive);
    // In [min, max], both ends included.
    float range(float min, float max);
    // In [0, 1].
    float value();
    // A point inside the sphere of radius 1.
    vec3 insideUnitSphere();

private:
    std::mt19937 generator_;
};

}  // namespace lurk
