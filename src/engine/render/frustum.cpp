#include "engine/render/frustum.h"

#include <glm/glm.hpp>

namespace lurk {

Frustum::Frustum(const mat4& worldToClip) {
    // A point is inside when -w <= x, y, z <= w in clip space: each bound is a plane made of the
    // matrix's rows (glm stores columns, so a row is read across them).
    const auto row = [&](int i) { return vec4(worldToClip[0][i], worldToClip[1][i], worldToClip[2][i], worldToClip[3][i]); };
    const vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = w + row(axis);
        planes_[axis * 2 + 1] = w - row(axis);
    }
    for (vec4& plane : planes_) {
        const float length = glm::length(vec3(plane));
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::mayContain(const vec3& centre, float radius) const {
    for (const vec4& plane : planes_) {
        if (glm::dot(vec3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace lurk
