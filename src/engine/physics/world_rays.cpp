/*
 * Casts one world ray and passes what it meets to the caller's callback. The broadphase walk hands
 * over one candidate at a time, which is filtered and then tested by shape. The callback's closest
 * fraction is the state shared by the whole walk: it is read afresh before each test, so a
 * callback that lowers it on a hit shortens the ray for everything after.
 */
#include "engine/physics/world_rays.h"

#include "engine/physics/primitive_rays.h"

namespace lurk {

namespace {

// True for a compound with no children, which then reports nothing.
bool allChildrenExact(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!isExactRayShape(*compound.getChildShape(i))) return false;
    }
    return true;
}

class RayCandidates : public btBroadphaseRayCallback {
public:
    RayCandidates(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        // What the broadphase's walk reads, set up as Bullet's own ray test does.
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < btScalar(0);
        }
        // The ray's length, as `direction` is a unit vector: from (0,0,0) to (0,0,10) gives 10.
        // Hit fractions run 0 to 1 over the same span.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result_.needsCollision(object->getBroadphaseHandle())) test(*object);
        return true;
    }

private:
    void test(btCollisionObject& object) {
        const btCollisionShape& shape = *object.getCollisionShape();
        const btTransform& placement = object.getWorldTransform();
        if (isExactRayShape(shape)) {
            report(object, nullptr, rayHitPrimitive(shape, placement, from_, to_, result_.m_closestHitFraction));
            return;
        }
        if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // One inexact child sends the whole compound to Bullet, so no child is tested twice.
            if (allChildrenExact(compound)) {
                for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                    // No shape part (-1); `i` travels as the triangle index. This lives on the
                    // stack, so a callback must copy the index, not keep the pointer.
                    btCollisionWorld::LocalShapeInfo child{-1, i};
                    report(object, &child,
                           rayHitPrimitive(*compound.getChildShape(i), placement * compound.getChildTransform(i), from_,
                                           to_, result_.m_closestHitFraction));
                }
                return;
            }
        }
        // Only the origins matter for a ray, hence the identity rotations.
        const btTransform start(btMatrix3x3::getIdentity(), from_), end(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(start, end, &object, &shape, placement, result_);
    }

    void report(const btCollisionObject& object, btCollisionWorld::LocalShapeInfo* child,
                const std::optional<PrimitiveRayHit>& hit) {
        if (!hit || hit->fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult local(&object, child, hit->normal, hit->fraction);
        // `true` says the normal is already in world space; rayHitPrimitive has rotated it.
        result_.addSingleResult(local, true);
    }

    btVector3 from_, to_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void rayTestExact(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& result) {
    RayCandidates candidates(from, to, result);
    world.getBroadphase()->rayTest(from, to, candidates);
}

}  // namespace lurk
