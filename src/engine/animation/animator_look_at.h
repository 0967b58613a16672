#pragma once
// The look-at turn of an animator's head: the shortest turn from where the animation points it
// towards a point, scaled by a weight, and never past a cone about the body's forward.

#include "platform/math.h"

namespace lurk {

// The largest angle, degrees, between the body's forward and where a look-at with this clamp
// (0..1) lets the head point: 180 at 0 (anywhere), 90 at 1 (about as far as a neck turns).
float lookAtConeDegrees(float clamp);

// `rotation` (in the world) turned about `eye` towards `target`: the way to the target is first
// held within lookAtConeDegrees(clamp) of `bodyForward`, then the head turns by `amount` (0..1)
// of the angle between its forward and that way. A target at the eye leaves the rotation as it is.
quat lookAtTurn(const quat& rotation, const vec3& eye, const vec3& target, float amount, float clamp,
                const vec3& bodyForward);

}  // namespace lurk
