#include "engine/animation/animator_look_at.h"

#include <algorithm>

namespace lurk {

namespace {
constexpr float kTiny = 1e-6f;
constexpr float kFreeCone = 180.0f;
constexpr float kClampedCone = 90.0f;

// The axis of the shortest turn from one direction to another; `fallback` when they are opposite
// (no way is shorter) or the same.
vec3 turnAxis(const vec3& from, const vec3& to, const vec3& fallback) {
    const vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::length(axis) < kTiny ? fallback : axis);
}
}  // namespace

float lookAtConeDegrees(float clamp) { return kFreeCone - (kFreeCone - kClampedCone) * std::clamp(clamp, 0.0f, 1.0f); }

quat lookAtTurn(const quat& rotation, const vec3& eye, const vec3& target, float amount, float clamp,
                const vec3& bodyForward) {
    if (glm::length(target - eye) < kTiny) {
        return rotation;
    }
    // Where no way is shorter (straight behind), a head turns about its own up.
    const vec3 up = rotation * kUp;
    vec3 way = glm::normalize(target - eye);
    const float cone = lookAtConeDegrees(clamp);
    if (glm::length(bodyForward) > kTiny && angleBetween(bodyForward, way) > cone) {
        const vec3 body = glm::normalize(bodyForward);
        way = glm::angleAxis(glm::radians(cone), turnAxis(body, way, up)) * body;
    }
    const vec3 forward = rotation * kForward;
    const float turn = angleBetween(forward, way) * std::clamp(amount, 0.0f, 1.0f);
    if (turn <= 0.0f) {
        return rotation;
    }
    return glm::normalize(glm::angleAxis(glm::radians(turn), turnAxis(forward, way, up)) * rotation);
}

}  // namespace lurk
