#pragma once
// The look-at turn of an animator's head: the shortest turn from where the animation points it
// towards a point, scaled by a weight and held within a largest angle.

#include "platform/math.h"

namespace lurk {

// `rotation` (in the world) turned about `eye` towards `target`: by `amount` (0..1) of the angle
// between its forward and the target, after that angle is held to (1 - clamp) × 180 degrees
// (clamp 0..1). A target at the eye leaves the rotation as it is.
quat lookAtTurn(const quat& rotation, const vec3& eye, const vec3& target, float amount, float clamp);

}  // namespace lurk
