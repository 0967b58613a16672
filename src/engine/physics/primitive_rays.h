#pragma once
// Exact ray tests against a box, a sphere and a capsule, in the shape's own space. Bullet answers
// these with its general convex cast, an iteration that costs far more than the closed forms.
//
// As Bullet's ray test does, a ray that starts inside the shape does not hit it.

#include <optional>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace lurk {

struct PrimitiveRayHit {
    btScalar fraction;  // along from..to
    btVector3 normal;   // in the world, unit length
};

// Whether the shape is one of those `rayHitPrimitive` answers (an empty shape counts: it is
// never hit).
bool isExactRayShape(const btCollisionShape& shape);

// The ray from `from` to `to` (world points) against `shape` placed at `placement`: the first
// hit at a fraction below `closest`, if any. The shape must be one `isExactRayShape` accepts.
std::optional<PrimitiveRayHit> rayHitPrimitive(const btCollisionShape& shape, const btTransform& placement,
                                               const btVector3& from, const btVector3& to, btScalar closest);

}  // namespace lurk
