#pragma once
// Space conventions: left-handed, Y up, +Z forward. Euler angles are degrees applied Z, then X,
// then Y; positive yaw turns +Z towards +X; angles read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lurk {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using glm::mat4;

inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kRight{1, 0, 0};
inline constexpr vec3 kUp{0, 1, 0};

quat eulerToQuat(const vec3& degrees);
vec3 quatToEuler(const quat& rotation);  // each angle in [0, 360)

// The rotation whose forward is `direction` and whose up is as close to `up` as it can be.
quat lookRotation(const vec3& direction, const vec3& up = kUp);

// Unsigned angle in degrees between two directions.
float angleBetween(const vec3& a, const vec3& b);

// Angle in degrees between two orientations.
float angleBetween(const quat& a, const quat& b);

// Turns `from` towards `to` by at most `maxDegrees`.
quat rotateTowards(const quat& from, const quat& to, float maxDegrees);

// The orientation about the vertical axis only that faces along `direction` (its height
// ignored); identity when it is vertical.
quat levelLookRotation(const vec3& direction);

// Angle normalised into [0, 360).
float wrapDegrees(float degrees);

}  // namespace lurk
