// The character mover: a kinematic capsule moved by sweeps. Each move slides along what it hits
// (move to the hit, less the skin; the rest of the motion projected on the hit plane), climbs
// steps up to stepOffset (up, along, down: taken only when it gets further and lands on
// walkable ground), treats ground steeper than slopeLimit as a wall, and lands on the ground.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace lurk {

namespace {
constexpr int kSlides = 4;
constexpr float kTiny = 1e-5f;
// Sweeps ignore surfaces they leave or move along; a residue left by such a graze is pushed
// out at the start of the next move once deeper than this.
constexpr float kGrazing = 1e-4f;
constexpr float kTolerablePenetration = 1e-3f;
constexpr int kDepenetrations = 4;
const vec3 kDown{0.0f, -1.0f, 0.0f};

struct SweepHit {
    Collider::Handle* handle;
    vec3 point;
    vec3 normal;     // from the surface towards the capsule
    float distance;  // along the sweep
    uint8_t side = CollidedNone;
};

bool isSimulatedBody(const btCollisionObject& object) {
    return object.getUserIndex() == kBodyObject && !object.isStaticOrKinematicObject();
}

// What the mover carries (an item in the player's hands) rides along below it and never blocks it.
bool isCarried(const Collider::Handle& self, const SceneObject& object) {
    return object.transform().isChildOf(self.collider.object().transform());
}

// What the capsule collides with: solid colliders but itself, what it carries and those it ignores.
bool blocks(const PhysicsWorld& world, const Collider::Handle& self, const Collider::Handle* other) {
    return other && other != &self && !other->trigger && !world.isIgnored(self.collider, other->collider) &&
           !isCarried(self, other->collider.object());
}

bool mayBlock(const PhysicsWorld& world, const Collider::Handle& self, const btCollisionObject& object) {
    if (&object == self.object.get()) return false;
    if (object.getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const PhysicsBody::Handle*>(object.getUserPointer());
        return !isCarried(self, body->body.object());
    }
    return blocks(world, self, static_cast<const Collider::Handle*>(object.getUserPointer()));
}

struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
    CapsuleSweep(const PhysicsWorld& w, const Collider::Handle& s, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), self(s), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return mayBlock(world, self, *static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider::Handle* h = world.handleOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!blocks(world, self, h)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(direction) > -kGrazing) return m_closestHitFraction;
        hit = h;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    const Collider::Handle& self;
    btVector3 direction;
    Collider::Handle* hit = nullptr;
};

// The deepest overlap with something solid that does not move itself out of the way.
struct Penetration : btCollisionWorld::ContactResultCallback {
    Penetration(const PhysicsWorld& w, const Collider::Handle& s) : world(w), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !isSimulatedBody(object) && mayBlock(world, self, object);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        const bool selfIsA = a->getCollisionObject() == self.object.get();
        const Collider::Handle* other = world.handleOf(selfIsA ? b->getCollisionObject() : a->getCollisionObject(),
                                                       selfIsA ? indexB : indexA);
        if (!blocks(world, self, other) || cp.getDistance() >= depth) return 0.0f;
        depth = cp.getDistance();
        outwards = toGlm(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);  // Bullet's normal points from B to A
        return 0.0f;
    }
    const PhysicsWorld& world;
    const Collider::Handle& self;
    float depth = -kTolerablePenetration;
    vec3 outwards{0.0f};
};

class CapsuleMove {
public:
    CapsuleMove(PhysicsWorld& world, Collider::Handle& self, const CharacterMover& mover)
        : world_(world), self_(self), shape_(static_cast<btConvexShape*>(self.shape->shape.get())),
          skin_(std::max(mover.skinWidth, 1e-4f)),
          minWalkableUp_(std::cos(glm::radians(std::clamp(mover.slopeLimit, 0.0f, 90.0f))) - 1e-4f),
          halfSegment_(std::max(0.0f, self.spec.dimensions.y * 0.5f - self.spec.dimensions.x)) {}

    bool walkable(const vec3& normal) const { return normal.y >= minWalkableUp_; }
    float skin() const { return skin_; }

    // Whether a step lands on ground one can stand on, no higher than `highest`. The rounded foot
    // meets a step's edge with a slanted normal, so the surface itself is asked too: a short ray
    // just past the edge.
    bool landsOnWalkable(const SweepHit& land, const vec3& heading, float highest) const {
        if (walkable(land.normal)) return true;
        if (land.point.y > highest) return false;
        const vec3 from = land.point + heading * 0.02f + vec3(0.0f, 0.05f, 0.0f);
        const vec3 to = from - vec3(0.0f, 0.1f, 0.0f);
        btCollisionWorld::ClosestRayResultCallback ray(toBullet(from), toBullet(to));
        world_.bulletWorld().rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        if (!ray.hasHit() || !mayBlock(world_, self_, *ray.m_collisionObject)) return false;
        return walkable(glm::normalize(toGlm(ray.m_hitNormalWorld)));
    }
    uint8_t flags() const {
        uint8_t flags = CollidedNone;
        for (const SweepHit& hit : touched_) flags |= hit.side;
        return flags;
    }
    const std::vector<SweepHit>& touched() const { return touched_; }

    std::optional<SweepHit> sweep(const vec3& from, const vec3& direction, float distance) const {
        const btVector3 start = toBullet(from), end = toBullet(from + direction * distance);
        CapsuleSweep result(world_, self_, start, end);
        const btQuaternion upright(0, 0, 0, 1);
        world_.bulletWorld().convexSweepTest(shape_, btTransform(upright, start), btTransform(upright, end), result);
        if (!result.hit) return std::nullopt;
        return SweepHit{result.hit, toGlm(result.m_hitPointWorld), glm::normalize(toGlm(result.m_hitNormalWorld)),
                        result.m_closestHitFraction * distance};
    }

    // Moves by `motion`, sliding along what it meets. Falling onto walkable ground stops there.
    vec3 slide(vec3 at, vec3 motion, bool vertical) {
        const vec3 intended = motion;
        for (int i = 0; i < kSlides; ++i) {
            const float length = glm::length(motion);
            if (length < kTiny) break;
            const vec3 direction = motion / length;
            const std::optional<SweepHit> hit = sweep(at, direction, length + skin_);
            if (!hit) {
                at += motion;
                break;
            }
            const float travel = std::clamp(hit->distance - skin_, 0.0f, length);
            at += direction * travel;
            note(*hit, at);
            vec3 normal = hit->normal;
            if (vertical && motion.y < 0.0f && walkable(normal)) break;
            if (!vertical && normal.y > 0.0f && !walkable(normal)) {
                // Too steep to walk up: a wall.
                normal.y = 0.0f;
                if (glm::length(normal) < kTiny) break;
                normal = glm::normalize(normal);
            }
            const vec3 rest = direction * (length - travel);
            motion = rest - normal * glm::dot(rest, normal);
            if (glm::dot(motion, intended) <= 0.0f) break;  // into a corner: no turning back
        }
        return at;
    }

    // Out of anything that overlaps the capsule (it was placed there, or grew there).
    vec3 depenetrate(vec3 at) {
        btCollisionObject& object = *self_.object;
        for (int i = 0; i < kDepenetrations; ++i) {
            object.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), toBullet(at)));
            Penetration deepest(world_, self_);
            world_.bulletWorld().contactTest(&object, deepest);
            if (deepest.depth >= -kTolerablePenetration) break;
            at += deepest.outwards * -deepest.depth;
        }
        return at;
    }

    void note(SweepHit hit, const vec3& capsuleAt) {
        const float above = hit.point.y - capsuleAt.y;
        hit.side = above < -halfSegment_ ? CollidedBelow : (above > halfSegment_ ? CollidedAbove : CollidedSides);
        touched_.push_back(hit);
    }

    // What a path touched is kept only if the path is taken.
    size_t mark() const { return touched_.size(); }
    void drop(size_t from, size_t to) { touched_.erase(touched_.begin() + from, touched_.begin() + to); }

private:
    PhysicsWorld& world_;
    Collider::Handle& self_;
    btConvexShape* shape_;
    float skin_;
    float minWalkableUp_;
    float halfSegment_;
    std::vector<SweepHit> touched_;
};

float along(const vec3& from, const vec3& to, const vec3& direction) { return glm::dot(to - from, direction); }
}  // namespace

uint8_t CharacterMover::move(const vec3& motion) {
    Handle* self = handle_.get();
    if (!self) return CollidedNone;
    PhysicsWorld& world = self->world;
    world.syncIfChanged();
    world.syncOne(*self);
    if (!self->object) return CollidedNone;

    CapsuleMove solver(world, *self, *this);
    const vec3 start = self->pose.position;
    vec3 at = solver.depenetrate(start);
    const bool wasGrounded = grounded_;
    const float step = std::max(stepOffset, 0.0f);

    const vec3 horizontal{motion.x, 0.0f, motion.z};
    const float reach = glm::length(horizontal);
    if (reach > kTiny) {
        const vec3 heading = horizontal / reach;
        const auto before = solver.mark();
        const vec3 plain = solver.slide(at, horizontal, false);
        const float plainProgress = along(at, plain, heading);
        vec3 best = plain;
        if (wasGrounded && step > 0.0f && plainProgress < reach - kTiny) {
            const auto afterPlain = solver.mark();
            const vec3 raised = solver.slide(at, vec3(0.0f, step, 0.0f), true);
            const float risen = raised.y - at.y;
            bool stepped = false;
            if (risen > kTiny) {
                const vec3 over = solver.slide(raised, horizontal, false);
                const std::optional<SweepHit> land = solver.sweep(over, kDown, risen + solver.skin());
                const float highestStep = at.y - self->spec.dimensions.y * 0.5f + step + solver.skin();
                if (land && solver.landsOnWalkable(*land, heading, highestStep)) {
                    const vec3 landed = over + kDown * std::max(0.0f, land->distance - solver.skin());
                    if (along(at, landed, heading) > plainProgress + kTiny) {
                        solver.drop(before, afterPlain);
                        solver.note(*land, landed);
                        best = landed;
                        stepped = true;
                    }
                }
            }
            if (!stepped) solver.drop(afterPlain, solver.mark());
        }
        at = best;
    }
    if (std::abs(motion.y) > kTiny) at = solver.slide(at, vec3(0.0f, motion.y, 0.0f), true);

    grounded_ = false;
    if (motion.y < 0.0f) {
        std::optional<SweepHit> below = solver.sweep(at, kDown, 2.0f * solver.skin());
        if (!below && wasGrounded && step > 0.0f) {
            // Walking down a step or a slope keeps it on the ground.
            const std::optional<SweepHit> ground = solver.sweep(at, kDown, step + solver.skin());
            if (ground && solver.walkable(ground->normal)) {
                at += kDown * std::max(0.0f, ground->distance - solver.skin());
                below = ground;
            }
        }
        if (below && below->normal.y > 0.0f) {
            grounded_ = true;
            solver.note(*below, at);
        }
    }

    const vec3 moved = at - start;
    transform().setPosition(transform().position() + moved);
    world.syncOne(*self);
    const float dt = time().frameTime();
    velocity_ = dt > 0.0f ? moved / dt : vec3(0.0f);

    // onCollisionEnter for what it touches now and did not touch before.
    const vec3 ownVelocity = dt > 0.0f ? motion / dt : vec3(0.0f);
    struct Fresh {
        Collider* other;
        vec3 point, normal, relative;
    };
    std::vector<Collider*> touching;
    std::vector<Fresh> fresh;
    for (const SweepHit& hit : solver.touched()) {
        Collider* other = &hit.handle->collider;
        if (std::find(touching.begin(), touching.end(), other) != touching.end()) continue;
        touching.push_back(other);
        const auto& before = self->moveTouching;
        if (std::find(before.begin(), before.end(), other) == before.end() &&
            !world.isTouching(ColliderPair::of(*self, *hit.handle))) {
            const vec3 relative = world.velocityAt(*other, toBullet(hit.point), false) - ownVelocity;
            fresh.push_back({other, hit.point, hit.normal, relative});
        }
    }
    self->moveTouching = std::move(touching);
    for (const Fresh& f : fresh) {
        if (!handle_ || !f.other->handle()) continue;  // switched off by an earlier hook
        world.deliverContact(*this, *f.other, f.point, f.normal, f.relative);
    }
    return solver.flags();
}

}  // namespace lurk
