#pragma once
// Conversions between the API's glm types and Bullet's. Bullet is agnostic of handedness, so
// components and quaternions pass through unchanged.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math.h"

namespace lurk {

inline btVector3 toBullet(const vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(const quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(const vec3& position, const quat& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace lurk
