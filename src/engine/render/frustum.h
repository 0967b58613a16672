#pragma once
// The six planes of a view's volume, from the matrix that takes world space to its clip space,
// for telling which bounding spheres it may see.

#include <array>

#include "platform/math.h"

namespace lurk {

class Frustum {
public:
    // Clip space as OpenGL has it: -w..w on every axis.
    explicit Frustum(const mat4& worldToClip);

    // False only when the sphere lies wholly outside one of the planes: a sphere touching the
    // volume, or crossing an edge of it, is kept.
    bool mayContain(const vec3& centre, float radius) const;

private:
    std::array<vec4, 6> planes_;  // xyz: normal pointing inside, w: offset; normals of length 1
};

}  // namespace lurk
