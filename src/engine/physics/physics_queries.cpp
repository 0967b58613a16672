// The physics service: ray, line and sphere casts, sphere overlaps, and the world's settings.

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_rays.h"

namespace lurk {

namespace {

bool finite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A cast from `origin` along `direction`: unit direction and the distance Bullet is asked to go.
// Bullet loses precision on very long casts, so one that would run past everything is cut
// where it leaves the world's bounds.
struct Cast {
    // Both ends stay unset in a cast that is not valid, since btVector3 does not zero itself, so
    // callers test `valid` before they use them.
    btVector3 from, to;
    vec3 direction{0.0f};
    float length = 0.0f;
    bool valid = false;
};

// `padding` is the radius of a swept sphere, or 0 for a ray. The result has `valid` false when the
// input cannot describe a cast.
Cast makeCast(PhysicsWorld& world, const vec3& origin, const vec3& direction, float maxDistance, float padding) {
    Cast cast;
    const float norm = glm::length(direction);
    // Written as !(x > 0) so that NaN is refused along with zero and negative values. An infinite
    // maxDistance passes and is cut to a finite length below.
    if (!(norm > 0.0f) || !finite(origin) || !finite(direction) || !(maxDistance > 0.0f)) return cast;
    btVector3 low, high;
    world.bulletWorld().getBroadphase()->getBroadphaseAabb(low, high);
    const btVector3 from = toBullet(origin);
    // The distance to the centre of the bounds plus half their diagonal reaches past every point
    // of the box, whatever the direction. With bounds from -10 to 10 on each axis and an origin at
    // (30, 0, 0), a ray gets 30 + 17.3 + 0 + 1 = 48.3.
    const float beyondWorld = (from - (low + high) * 0.5f).length() + ((high - low) * 0.5f).length() + padding + 1.0f;
    cast.direction = direction / norm;
    cast.length = std::min(maxDistance, beyondWorld);
    cast.from = from;
    cast.to = from + toBullet(cast.direction) * cast.length;
    cast.valid = true;
    return cast;
}

// For a compound shape Bullet puts the child's index in m_triangleIndex, and for a mesh the
// triangle's. A hit on a plain convex shape carries no info and gives -1.
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Bullet tells with each hit whether its normal is already in world space; if not, the object's
// rotation is applied here.
vec3 worldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    return glm::normalize(toGlm(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal));
}

// Keeps the nearest accepted hit. It holds references to the world and the filter, so both must
// outlive the test.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const PhysicsWorld& w, const QueryFilter& f, const Cast& c)
        : ClosestRayResultCallback(c.from, c.to), world(w), filter(f) {}
    // Replaces Bullet's own group and mask test. This is a first cut by whole object; the collider
    // itself is only known, and checked, once a hit names the child.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider::Handle* h = world.handleOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray at its present length, so a refused
        // collider does not hide what lies behind it.
        if (!h || !filter.accepts(*h)) return m_closestHitFraction;
        hit = h;
        // The base class lowers m_closestHitFraction to this hit and stores its point and normal,
        // so `hit` and those fields describe the same collider.
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    Collider::Handle* hit = nullptr;
};

// Every collider along the ray, each at its nearest hit (a mesh is hit where the ray enters it).
struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const PhysicsWorld& w, const QueryFilter& f, const Cast& c) : world(w), filter(f), cast(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider::Handle* h = world.handleOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!h || !filter.accepts(*h)) return m_closestHitFraction;
        // The direction is a unit vector, so the fraction scales straight to world units: 0.25 of
        // a cast 40 long is 10.
        const float distance = r.m_hitFraction * cast.length;
        auto same = std::find_if(hits.begin(), hits.end(), [h](const auto& e) { return e.first == h; });
        // A mesh can report several triangles on one ray, in no promised order. A nearer one
        // replaces the stored hit and a farther one is dropped, which leaves one entry per
        // collider.
        if (same != hits.end() && same->second.distance <= distance) return m_closestHitFraction;
        RaycastHit hit{&h->collider, toGlm(cast.from) + cast.direction * distance,
                       worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace), distance};
        if (same != hits.end()) {
            same->second = hit;
        } else {
            hits.emplace_back(h, hit);
        }
        m_collisionObject = r.m_collisionObject;  // marks the callback as having hit
        // The fraction is never lowered here, unlike in ClosestRay, so colliders behind this one
        // are still reported.
        return m_closestHitFraction;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    const Cast& cast;
    std::vector<std::pair<Collider::Handle*, RaycastHit>> hits;
};

// `startsInside`: the convex colliders the sphere overlaps where it starts, left out as a ray
// leaves out what it starts in (Bullet would report them at distance 0). A mesh is kept: a
// level is often one mesh, and a cast from its floor must still see its walls.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const PhysicsWorld& w, const QueryFilter& f, const Cast& c, std::vector<Collider::Handle*> inside)
        : ClosestConvexResultCallback(c.from, c.to), world(w), filter(f), startsInside(std::move(inside)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider::Handle* h = world.handleOf(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!h || !filter.accepts(*h)) return m_closestHitFraction;
        // Checked before the base class sees the hit: otherwise its fraction of 0 would end the
        // sweep before anything farther could be found.
        if (std::find(startsInside.begin(), startsInside.end(), h) != startsInside.end()) return m_closestHitFraction;
        hit = h;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    std::vector<Collider::Handle*> startsInside;
    Collider::Handle* hit = nullptr;
};

// Collects the colliders that touch or penetrate the probe, each once.
struct SphereOverlaps : btCollisionWorld::ContactResultCallback {
    SphereOverlaps(const PhysicsWorld& w, const QueryFilter& f, const btCollisionObject& p) : world(w), filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.mayHit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() > 0.0f) return 0.0f;
        // Bullet may hand over the pair in either order, so the probe's side is looked up for each
        // contact and the collider is taken from the other.
        const bool probeIsA = a->getCollisionObject() == &probe;
        Collider::Handle* h = world.handleOf(probeIsA ? b->getCollisionObject() : a->getCollisionObject(),
                                             probeIsA ? indexB : indexA);
        // One collider can give several contact points, hence the search before adding.
        if (h && filter.accepts(*h) && std::find(found.begin(), found.end(), h) == found.end()) found.push_back(h);
        return 0.0f;
    }
    const PhysicsWorld& world;
    const QueryFilter& filter;
    const btCollisionObject& probe;
    std::vector<Collider::Handle*> found;
};

// The probe lives on the stack and is never added to the world; contactTest only borrows it for
// the call. `radius` must be positive and `center` finite, which both callers check first.
std::vector<Collider::Handle*> overlapping(PhysicsWorld& world, const vec3& center, float radius, const QueryFilter& filter) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), toBullet(center)));
    SphereOverlaps result(world, filter, probe);
    world.bulletWorld().contactTest(&probe, result);
    // Sorting by id makes the order independent of how the broadphase happened to visit the
    // objects.
    std::sort(result.found.begin(), result.found.end(), [](auto* x, auto* y) { return x->id < y->id; });
    return result.found;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const vec3& origin, const vec3& direction, float maxDistance, LayerMask mask,
                                           Triggers triggers) {
    // Comes before makeCast, which reads the broadphase bounds, and before the test itself, so
    // both see the world after any pending changes.
    world_.syncIfChanged();
    const Cast cast = makeCast(world_, origin, direction, maxDistance, 0.0f);
    if (!cast.valid) return std::nullopt;
    const QueryFilter filter = world_.filter(mask, triggers);
    ClosestRay result(world_, filter, cast);
    rayTestExact(world_.bulletWorld(), cast.from, cast.to, result);
    if (!result.hit) return std::nullopt;
    return RaycastHit{&result.hit->collider, toGlm(result.m_hitPointWorld), glm::normalize(toGlm(result.m_hitNormalWorld)),
                      result.m_closestHitFraction * cast.length};
}

std::vector<RaycastHit> Physics::raycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                            LayerMask mask, Triggers triggers) {
    world_.syncIfChanged();
    const Cast cast = makeCast(world_, origin, direction, maxDistance, 0.0f);
    if (!cast.valid) return {};
    const QueryFilter filter = world_.filter(mask, triggers);
    AllRays result(world_, filter, cast);
    rayTestExact(world_.bulletWorld(), cast.from, cast.to, result);
    // Nearest first; hits at exactly equal distance are ordered by id so that the result is
    // repeatable.
    std::sort(result.hits.begin(), result.hits.end(), [](const auto& x, const auto& y) {
        return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first->id < y.first->id;
    });
    std::vector<RaycastHit> hits;
    for (const auto& [h, hit] : result.hits) hits.push_back(hit);
    return hits;
}

std::optional<RaycastHit> Physics::linecast(const vec3& start, const vec3& end, LayerMask mask, Triggers triggers) {
    // makeCast normalises the direction, so the distance comes back in world units: from (0, 0, 0)
    // to (3, 4, 0) the cast is 5 long. Equal ends give a zero direction and so no hit.
    return raycast(start, end - start, glm::length(end - start), mask, triggers);
}

// The distance returned is how far the sphere's centre travels, while the point lies on the
// surface it meets. A sphere of radius 0.5 sent straight at a wall 10 away gives a distance of
// about 9.5 and a point at about 10.
std::optional<RaycastHit> Physics::sphereCast(const vec3& origin, float radius, const vec3& direction, float maxDistance,
                                              LayerMask mask, Triggers triggers) {
    // A zero, negative or NaN radius becomes a plain ray, which does its own sync.
    if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, mask, triggers);
    world_.syncIfChanged();
    const Cast cast = makeCast(world_, origin, direction, maxDistance, radius);
    if (!cast.valid) return std::nullopt;
    const QueryFilter filter = world_.filter(mask, triggers);
    // Uses the same filter as the sweep, so only colliders the sweep could report are listed. It
    // must follow the `valid` check, which rules out an origin that is not finite.
    std::vector<Collider::Handle*> inside = overlapping(world_, origin, radius, filter);
    std::erase_if(inside, [](const Collider::Handle* h) { return h->kind == ShapeKind::Mesh; });
    ClosestSweep result(world_, filter, cast, std::move(inside));
    btSphereShape sphere(radius);
    const btQuaternion upright(0, 0, 0, 1);
    world_.bulletWorld().convexSweepTest(&sphere, btTransform(upright, cast.from), btTransform(upright, cast.to), result);
    if (!result.hit) return std::nullopt;
    return RaycastHit{&result.hit->collider, toGlm(result.m_hitPointWorld), glm::normalize(toGlm(result.m_hitNormalWorld)),
                      result.m_closestHitFraction * cast.length};
}

std::vector<Collider*> Physics::overlapSphere(const vec3& center, float radius, LayerMask mask, Triggers triggers) {
    // Refuses a NaN radius too, and returns before any sync is done.
    if (!(radius > 0.0f) || !finite(center)) return {};
    world_.syncIfChanged();
    std::vector<Collider*> colliders;
    // The temporary filter only has to last until `overlapping` returns, because the handles come
    // back by value.
    for (Collider::Handle* h : overlapping(world_, center, radius, world_.filter(mask, triggers))) {
        colliders.push_back(&h->collider);
    }
    return colliders;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { world_.ignore(a, b, ignore); }
// Gravity is kept in the Bullet world alone, so reading and setting it cannot get out of step.
vec3 Physics::gravity() const { return toGlm(world_.bulletWorld().getGravity()); }
void Physics::setGravity(const vec3& gravity) { world_.bulletWorld().setGravity(toBullet(gravity)); }
bool Physics::queriesHitTriggers() const { return world_.queriesHitTriggers(); }
void Physics::setQueriesHitTriggers(bool hit) { world_.setQueriesHitTriggers(hit); }
// An unknown name gives -1, which is not a layer number; callers need to test for it before
// building a mask from the result.
int Physics::layerNamed(const std::string& name) const { return world_.layers().find(name); }

}  // namespace lurk
