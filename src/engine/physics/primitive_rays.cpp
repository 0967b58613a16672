#include "engine/physics/primitive_rays.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace lurk {

namespace {

struct LocalHit {
    btScalar fraction;
    btVector3 normal;  // in the shape's space
};

// The ray f + t d, t in [0, limit), against the box of half extents h about the origin.
std::optional<LocalHit> rayBox(const btVector3& f, const btVector3& d, const btVector3& h, btScalar limit) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == btScalar(0)) {
            if (std::abs(f[axis]) > h[axis]) return std::nullopt;
            continue;
        }
        const btScalar inverse = btScalar(1) / d[axis];
        btScalar near = (-h[axis] - f[axis]) * inverse, far = (h[axis] - f[axis]) * inverse;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        exit = std::min(exit, far);
        if (enter > exit) return std::nullopt;
    }
    // Starting inside (or on the surface, going in) is no hit.
    if (!(enter > btScalar(0)) || enter >= limit) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[enterAxis] = d[enterAxis] > 0 ? btScalar(-1) : btScalar(1);
    return LocalHit{enter, normal};
}

// The ray against a sphere of radius r about `center`; the caller knows f is outside it.
std::optional<LocalHit> raySphere(const btVector3& f, const btVector3& d, const btVector3& center, btScalar r,
                                  btScalar limit) {
    const btVector3 m = f - center;
    const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - r * r;
    if (c <= 0 || b >= 0) return std::nullopt;  // inside, or heading away
    const btScalar discriminant = b * b - a * c;
    if (discriminant < 0) return std::nullopt;
    const btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t >= limit) return std::nullopt;
    return LocalHit{t, (m + d * t) / r};
}

// A capsule is a segment along `up` from -half to +half, swept by a sphere of radius r. The
// ray enters it through the side of the cylinder between the caps or through a cap.
std::optional<LocalHit> rayCapsule(const btVector3& f, const btVector3& d, int up, btScalar half, btScalar r,
                                   btScalar limit) {
    btVector3 nearest(0, 0, 0);
    nearest[up] = btClamped(f[up], -half, half);
    if ((f - nearest).length2() <= r * r) return std::nullopt;  // starts inside
    btVector3 fAcross = f, dAcross = d;
    fAcross[up] = 0;
    dAcross[up] = 0;
    const btScalar a = dAcross.length2(), b = fAcross.dot(dAcross), c = fAcross.length2() - r * r;
    if (c > 0) {  // outside the infinite cylinder round the segment: it must be met first
        if (!(a > 0) || b >= 0) return std::nullopt;
        const btScalar discriminant = b * b - a * c;
        if (discriminant < 0) return std::nullopt;
        const btScalar t = (-b - std::sqrt(discriminant)) / a;
        if (std::abs(f[up] + d[up] * t) <= half) {
            if (t >= limit) return std::nullopt;
            return LocalHit{t, (fAcross + dAcross * t) / r};
        }
    }
    btVector3 top(0, 0, 0), bottom(0, 0, 0);
    top[up] = half;
    bottom[up] = -half;
    std::optional<LocalHit> hit = raySphere(f, d, top, r, limit);
    if (auto other = raySphere(f, d, bottom, r, hit ? hit->fraction : limit)) hit = other;
    return hit;
}

bool unscaled(const btCollisionShape& shape) { return shape.getLocalScaling() == btVector3(1, 1, 1); }

}  // namespace

bool isExactRayShape(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE: return unscaled(shape);
        case EMPTY_SHAPE_PROXYTYPE: return true;
        default: return false;
    }
}

std::optional<PrimitiveRayHit> rayHitPrimitive(const btCollisionShape& shape, const btTransform& placement,
                                               const btVector3& from, const btVector3& to, btScalar closest) {
    const btVector3 f = placement.invXform(from);
    const btVector3 d = placement.invXform(to) - f;
    std::optional<LocalHit> hit;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = rayBox(f, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), closest);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = raySphere(f, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), closest);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = rayCapsule(f, d, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), closest);
            break;
        }
        default: break;
    }
    if (!hit) return std::nullopt;
    return PrimitiveRayHit{hit->fraction, (placement.getBasis() * hit->normal).normalized()};
}

}  // namespace lurk
