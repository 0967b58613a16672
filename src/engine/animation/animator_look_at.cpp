#include "engine/animation/animator_look_at.h"

#include <algorithm>

namespace lurk {

quat lookAtTurn(const quat& rotation, const vec3& eye, const vec3& target, float amount, float clamp) {
    const vec3 toTarget = target - eye;
    if (glm::length(toTarget) < 1e-6f) {
        return rotation;
    }
    const vec3 forward = rotation * kForward;
    const float angle = angleBetween(forward, toTarget);
    const float largest = (1.0f - std::clamp(clamp, 0.0f, 1.0f)) * 180.0f;
    const float turn = std::min(angle, largest) * std::clamp(amount, 0.0f, 1.0f);
    if (turn <= 0.0f) {
        return rotation;
    }
    vec3 axis = glm::cross(forward, toTarget);
    if (glm::length(axis) < 1e-6f) {
        axis = rotation * kUp;  // straight behind: turn about the head's own up, as a head would
    }
    return glm::normalize(glm::angleAxis(glm::radians(turn), glm::normalize(axis)) * rotation);
}

}  // namespace lurk
