#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace lurk {

namespace {
constexpr float kDegrees = 57.29577951308232f;
}

quat eulerToQuat(const vec3& degrees) {
    const vec3 r = glm::radians(degrees);
    const quat yaw = glm::angleAxis(r.y, kUp);
    const quat pitch = glm::angleAxis(r.x, kRight);
    const quat roll = glm::angleAxis(r.z, kForward);
    return glm::normalize(yaw * pitch * roll);  // roll first, then pitch, then yaw
}

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

vec3 quatToEuler(const quat& rotation) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin(x), R[0][2] = cos(x) sin(y), R[2][2] = cos(x) cos(y),
    // R[1][0] = cos(x) sin(z), R[1][1] = cos(x) cos(z) (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int column) { return m[column][row]; };  // glm is column-major
    // The pitch from both its sine and cosine: an asin alone loses a few tenths of a degree
    // near the poles in float. Only within about 0.02 degrees of a pole is yaw/roll ambiguous.
    const float sinX = -at(1, 2);
    const float cosX = std::sqrt(at(0, 2) * at(0, 2) + at(2, 2) * at(2, 2));
    float x = std::atan2(sinX, cosX);
    float y, z;
    if (cosX > 3e-4f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {wrapDegrees(x * kDegrees), wrapDegrees(y * kDegrees), wrapDegrees(z * kDegrees)};
}

quat lookRotation(const vec3& direction, const vec3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return quat(1, 0, 0, 0);
    const vec3 f = direction / length;
    vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up and forward are parallel: any right at a right angle to forward will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;  // columns: where +X, +Y and +Z go
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

float angleBetween(const vec3& a, const vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kDegrees;
}

float angleBetween(const quat& a, const quat& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kDegrees;
}

quat rotateTowards(const quat& from, const quat& to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= std::max(maxDegrees, 0.0f) || angle < 1e-4f) return glm::normalize(to);
    return glm::normalize(glm::slerp(from, to, std::max(maxDegrees, 0.0f) / angle));
}

quat levelLookRotation(const vec3& direction) {
    const vec3 flat{direction.x, 0.0f, direction.z};
    if (glm::length(flat) < 1e-6f) return quat(1, 0, 0, 0);
    return lookRotation(flat, kUp);
}

}  // namespace lurk
