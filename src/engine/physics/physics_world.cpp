/*
 * Runs the Bullet world behind the game's colliders and bodies: it registers them, mirrors their
 * transforms and settings into Bullet, steps the simulation and copies the results back.
 * Registering a collider only marks the structure dirty; sync() then builds shapes, applies body
 * modes, binds colliders to a body's compound or to objects of their own, and places them. A step
 * runs sync, simulation, write-back and pair collection in that order. Handles own the Bullet
 * objects, which point back at them, so an object leaves the world before its handle is freed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/content_problems.h"
#include "engine/core/engine.h"
#include "engine/physics/bullet_math.h"
#include "platform/scene.h"

namespace lurk {

namespace {
// Bodies are never weightless: Bullet takes a mass of zero for a static body.
constexpr float kLightest = 1e-4f;
// Children on other objects than their body: their placement relative to it is recomputed
// from world placements, which wobble in the last bits as the body moves.
constexpr float kRelativeSlack = 1e-5f;

// The quaternions q and -q are the same rotation, hence the absolute dot product. The slack allows
// 0.00001 units on each axis and a turn of about half a degree.
bool nearlyEqual(const Pose& a, const Pose& b) {
    const vec3 dp = glm::abs(a.position - b.position);
    return std::max({dp.x, dp.y, dp.z}) <= kRelativeSlack && std::abs(glm::dot(a.rotation, b.rotation)) >= 1.0f - kRelativeSlack;
}
}  // namespace

// The lower id goes first, whichever side Bullet put it on. The sorted pair lists and their binary
// searches rely on one pair having one form.
ColliderPair ColliderPair::of(const Collider::Handle& x, const Collider::Handle& y) {
    return x.id < y.id ? ColliderPair{x.id, y.id, &x.collider, &y.collider}
                       : ColliderPair{y.id, x.id, &y.collider, &x.collider};
}

PhysicsWorld& physicsWorldOf(const Component& component) { return component.scene().engine().physicsWorld(); }

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    std::string problem;
    layers_ = LayerNames::read(engine.options().contentRoot, problem);
    if (!problem.empty()) engine.log().write(problem);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The Bullet world keeps bare pointers to these four parts, so they have to outlive it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

PhysicsWorld::~PhysicsWorld() {
    // The scene goes first, so this is empty; if not, nothing may point into a dead world.
    while (!colliders_.empty()) remove(colliders_.back()->collider, false);
    while (!bodies_.empty()) remove(bodies_.back()->body);
}

// ---- Registration ----

void PhysicsWorld::add(Collider& collider) {
    if (collider.handle_) return;
    // There is no shape or Bullet object yet; the next sync makes both. Ids only count up, and
    // they order pairs, compound children and ties in query results.
    collider.handle_ = std::make_unique<Collider::Handle>(*this, collider, nextId_++, shapeKindOf(collider));
    colliders_.push_back(collider.handle_.get());
    structureDirty_ = true;
}

// Takes the collider out of all the pair lists and out of Bullet, then frees its handle. With
// notify set, both sides of the overlaps it was in get their exit. Does nothing if it is not
// registered.
void PhysicsWorld::remove(Collider& collider, bool notify) {
    Collider::Handle* h = collider.handle_.get();
    if (!h) return;
    std::vector<ColliderPair> exits;
    std::erase_if(overlaps_, [&](const Overlap& o) {
        if (o.pair.a != &collider && o.pair.b != &collider) return false;
        // An overlap whose enter was not delivered yet gets no exit either, so hooks see the two
        // in balance.
        if (o.entered) exits.push_back(o.pair);
        return true;
    });
    std::erase_if(touching_, [&](const ColliderPair& p) { return p.a == &collider || p.b == &collider; });
    // Other handles remember what they touched by plain pointer.
    for (Collider::Handle* other : colliders_) std::erase(other->moveTouching, &collider);
    // This has to come before the reset below, as Bullet's object or the body's compound still
    // points at the handle's shape.
    unbind(*h);
    std::erase(colliders_, h);
    collider.handle_.reset();
    if (!notify) return;
    // Last, so that what the hooks do meets a world without it.
    for (const ColliderPair& pair : exits) {
        forEachRunningOn(pair.a->object(), [&](Component& c) { c.onTriggerExit(*pair.b); });
        forEachRunningOn(pair.b->object(), [&](Component& c) { c.onTriggerExit(*pair.a); });
    }
}

// remove() leaves ignored pairs alone, so they survive a collider being switched off and on. This
// drops them for good and is needed before the collider is destroyed, since applyIgnores() follows
// these pointers.
void PhysicsWorld::forget(Collider& collider) {
    std::erase_if(ignored_, [&](const auto& p) { return p.first == &collider || p.second == &collider; });
}

void PhysicsWorld::add(PhysicsBody& body) {
    if (body.handle_) return;
    body.handle_ = std::make_unique<PhysicsBody::Handle>(*this, body);
    PhysicsBody::Handle& h = *body.handle_;
    // An empty compound gives the rigid body a shape from the start; the colliders join it in
    // rebind().
    h.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, h.compound.get());
    h.rigid = std::make_unique<btRigidBody>(info);
    h.rigid->setUserIndex(kBodyObject);
    h.rigid->setUserPointer(&h);
    h.pose = {body.transform().position(), body.transform().rotation()};
    h.rigid->setWorldTransform(toBullet(h.pose.position, h.pose.rotation));
    h.rigid->setInterpolationWorldTransform(h.rigid->getWorldTransform());
    h.kinematic = !body.isKinematic;  // differs, so the mode is applied in full
    // Clears the gyroscopic force flag that Bullet sets on a new body.
    h.rigid->setFlags(0);
    const Role role = body.isKinematic ? Role::Kinematic : Role::Simulated;
    // applyBodyMode() starts by taking the body out of the world, so it is put in first.
    world_->addRigidBody(h.rigid.get(), roleGroup(role), roleMask(role));
    applyBodyMode(h);
    bodies_.push_back(&h);
    structureDirty_ = true;
}

// Frees the body's Bullet object but keeps its colliders registered. The next sync finds them
// without a body and binds them to a body further up or to objects of their own.
void PhysicsWorld::remove(PhysicsBody& body) {
    PhysicsBody::Handle* h = body.handle_.get();
    if (!h) return;
    // Detached by hand and not through unbind(), which would rebuild a compound that is about to
    // be freed.
    for (Collider::Handle* child : h->children) {
        child->body = nullptr;
        child->childIndex = -1;
    }
    // Triggers and meshes on the body are not among its children, yet their owner points at it
    // too.
    for (Collider::Handle* c : colliders_) {
        if (c->owner == h) c->owner = nullptr;
    }
    h->children.clear();
    undoIgnores(h->rigid.get());
    world_->removeRigidBody(h->rigid.get());
    std::erase(bodies_, h);
    body.handle_.reset();
    structureDirty_ = true;
}

// Applies the change at once. Writing to isKinematic directly takes effect in the next sync(),
// which compares it with the handle.
void PhysicsWorld::setKinematic(PhysicsBody& body, bool kinematic) {
    body.isKinematic = kinematic;
    if (body.handle_ && body.handle_->kinematic != kinematic) applyBodyMode(*body.handle_);
}

// Takes the body out of the world and adds it again, because the collision group and mask of its
// role are given when it is added.
void PhysicsWorld::applyBodyMode(PhysicsBody::Handle& h) {
    PhysicsBody& body = h.body;
    btRigidBody& rigid = *h.rigid;
    // Only a body that was kinematic has its pose and velocity reset. A new mass or gravity
    // setting on a simulated body leaves its motion alone.
    const bool becomesSimulated = h.kinematic && !body.isKinematic;
    world_->removeRigidBody(&rigid);
    if (body.isKinematic) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body is moved by its transform and must not fall asleep in between.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass of 0 becomes 0.0001; zero would make the body static.
        const float mass = std::max(body.mass, kLightest);
        btVector3 inertia(0, 0, 0);
        h.compound->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        if (becomesSimulated) {
            // It falls from where it was carried to, at rest.
            h.pose = {body.transform().position(), body.transform().rotation()};
            rigid.setWorldTransform(toBullet(h.pose.position, h.pose.rotation));
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.clearForces();
        }
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    }
    if (body.useGravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Adding a body with the flag set leaves its gravity untouched, so what it had before has
        // to be cleared here.
        rigid.setGravity(btVector3(0, 0, 0));
    }
    const Role role = body.isKinematic ? Role::Kinematic : Role::Simulated;
    world_->addRigidBody(&rigid, roleGroup(role), roleMask(role));  // takes the world's gravity unless disabled
    // Remembered as applied: sync() compares these three with the component to notice a change.
    h.kinematic = body.isKinematic;
    h.mass = body.mass;
    h.useGravity = body.useGravity;
}

// ---- Binding colliders to Bullet objects ----

PhysicsBody::Handle* PhysicsWorld::owningBody(const Collider& collider) const {
    // The nearest registered body wins, starting with the collider's own object. A body without a
    // handle is passed over and the search goes on upwards.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            auto* body = dynamic_cast<PhysicsBody*>(c.get());
            if (body && body->handle_) return body->handle_.get();
        }
    }
    return nullptr;
}

void PhysicsWorld::replaceShape(Collider::Handle& h, const ShapeSpec& spec) {
    std::string problem;
    std::unique_ptr<BuiltShape> old = std::move(h.shape);
    h.shape = buildShape(h.collider, spec, problem);
    h.spec = spec;
    if (!problem.empty()) engine_.log().write("MeshCollider on " + h.collider.transform().path() + ": " + problem);
    // The old shape is freed only once nothing in Bullet points at it.
    if (h.object) {
        h.object->setCollisionShape(h.shape->shape.get());
        refreshPairs(*h.object);
        world_->updateSingleAabb(h.object.get());
    }
    // The compound holds a bare pointer to the old child shape, so it is rebuilt before old goes
    // out of scope.
    if (h.body) rebuildCompound(*h.body);
}

void PhysicsWorld::rebind() {
    // Decides for each collider where it lives in Bullet and moves only those whose place has
    // changed. A simple solid collider on a body becomes a child of the body's compound; movers,
    // triggers, meshes and colliders without a body get an object of their own.
    structureDirty_ = false;
    for (Collider::Handle* h : colliders_) {
        Collider& c = h->collider;
        // A mover is not treated as a trigger, nor as part of a body, whatever its flag or its
        // parents say.
        const bool trigger = c.isTrigger && h->kind != ShapeKind::Mover;
        PhysicsBody::Handle* owner = h->kind == ShapeKind::Mover ? nullptr : owningBody(c);
        h->owner = owner;
        if (trigger != h->trigger) unbind(*h);
        h->trigger = trigger;
        // Triggers and meshes keep their own object; on a body they follow its transform.
        const bool inCompound = owner && !trigger && h->kind != ShapeKind::Mesh;
        if (inCompound) {
            if (h->body != owner) {
                unbind(*h);
                h->body = owner;
                owner->children.push_back(h);
                // The rebuild waits for the loop further down, so a body that gains five colliders
                // is rebuilt once for them. Until then childIndex is not valid.
                owner->compoundDirty = true;
            }
            continue;
        }
        Role role = Role::StaticSolid;
        if (h->kind == ShapeKind::Mover) {
            role = Role::Mover;
        } else if (trigger) {
            role = owner ? Role::MovingTrigger : Role::StaticTrigger;
        } else if (owner) {
            // What is left here is a solid mesh on a body: it follows the transform as a kinematic
            // object, even if the body is simulated.
            role = Role::Kinematic;
        }
        // Flags, group and mask are set when an object is bound, so another role means a new
        // object.
        if (h->body || !h->object || h->role != role) {
            unbind(*h);
            bindStandalone(*h, role);
        }
    }
    for (PhysicsBody::Handle* body : bodies_) {
        if (body->compoundDirty) rebuildCompound(*body);
    }
    // Objects made above carry no ignore marks yet.
    applyIgnores();
}

void PhysicsWorld::bindStandalone(Collider::Handle& h, Role role) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(h.shape->shape.get());
    object->setUserIndex(kColliderObject);
    // The way back from a Bullet hit or contact to its collider: handleOf() reads the index for
    // the kind and the pointer for the handle.
    object->setUserPointer(&h);
    int flags = role == Role::StaticSolid || role == Role::StaticTrigger ? btCollisionObject::CF_STATIC_OBJECT
                                                                         : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Contacts with a trigger are still found, which is how overlaps are noticed, but they push
    // nothing.
    if (isTriggerRole(role)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Things that move by placement must always be looked at against sleeping bodies.
    if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) object->forceActivationState(DISABLE_DEACTIVATION);
    h.pose = worldPoseOf(h.collider, h.kind);
    object->setWorldTransform(toBullet(h.pose.position, h.pose.rotation));
    world_->addCollisionObject(object.get(), roleGroup(role), roleMask(role));
    h.object = std::move(object);
    h.role = role;
}

void PhysicsWorld::unbind(Collider::Handle& h) {
    if (h.object) {
        // The applied ignore list holds this object by bare pointer, and so does its partner.
        undoIgnores(h.object.get());
        world_->removeCollisionObject(h.object.get());
        h.object.reset();
    }
    if (PhysicsBody::Handle* body = h.body) {
        std::erase(body->children, &h);
        h.body = nullptr;
        h.childIndex = -1;
        rebuildCompound(*body);  // now: the compound must not keep this collider's shape
    }
}

// Builds a new compound from the children's current shapes and poses, and gives it to the rigid
// body. The position in children, childIndex and the index inside the compound are the same
// number, which handleOf() and syncBody() depend on; removing child 1 of three makes child 2 the
// new 1.
void PhysicsWorld::rebuildCompound(PhysicsBody::Handle& body) {
    body.compoundDirty = false;
    std::sort(body.children.begin(), body.children.end(),
              [](const Collider::Handle* x, const Collider::Handle* y) { return x->id < y->id; });
    auto compound = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < body.children.size(); ++i) {
        Collider::Handle& child = *body.children[i];
        child.childIndex = static_cast<int>(i);
        child.pose = relativePose(child.collider, body.body);
        // Poses are relative to the object's position, which Bullet takes as the centre of mass
        // however the colliders are spread around it.
        compound->addChildShape(toBullet(child.pose.position, child.pose.rotation), child.shape->shape.get());
    }
    btRigidBody& rigid = *body.rigid;
    // The rigid body is pointed at the new compound before the next line frees the old one.
    rigid.setCollisionShape(compound.get());
    body.compound = std::move(compound);
    refreshPairs(rigid);
    if (!body.kinematic) {
        const float mass = std::max(body.body.mass, kLightest);
        btVector3 inertia(0, 0, 0);
        body.compound->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        // A sleeping body would otherwise not react to its new shape, such as a lost foot it was
        // resting on.
        rigid.activate(true);
    }
    world_->updateSingleAabb(&rigid);
}

void PhysicsWorld::refreshPairs(btCollisionObject& object) {
    // Collision algorithms cached for the old shape must not outlive it.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        // Frees the cached algorithms but keeps the pairs; Bullet makes new algorithms for the new
        // shape when it next handles them.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    }
}

// ---- Ignored pairs ----

void PhysicsWorld::ignore(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Ordered by address, so (a, b) and (b, a) are one entry and asking twice adds nothing.
    const auto key = &a < &b ? std::make_pair(&a, &b) : std::make_pair(&b, &a);
    const auto found = std::find(ignored_.begin(), ignored_.end(), key);
    if (ignore && found == ignored_.end()) ignored_.push_back(key);
    if (!ignore && found != ignored_.end()) ignored_.erase(found);
    // Gives a collider registered just now its Bullet object. The call below is still needed,
    // because a sync without a rebind does not touch the ignores.
    syncIfChanged();
    applyIgnores();
}

// Answers for exactly these two colliders, although in Bullet the ignore covers their whole
// objects.
bool PhysicsWorld::isIgnored(const Collider& a, const Collider& b) const {
    for (const auto& [x, y] : ignored_) {
        if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
    }
    return false;
}

namespace {
// The object that stands for a collider in Bullet: its own, or that of the body it is part of.
// Null while it is unregistered or not bound yet.
btCollisionObject* bulletObjectOf(const Collider& c) {
    const Collider::Handle* h = c.handle();
    if (!h) return nullptr;
    if (h->object) return h->object.get();
    return h->body ? h->body->rigid.get() : nullptr;
}
}  // namespace

void PhysicsWorld::applyIgnores() {
    // What was applied before is taken back first, so repeated calls do not pile up marks and a
    // pair no longer ignored is let go.
    for (const auto& [x, y] : appliedIgnores_) {
        x->setIgnoreCollisionCheck(y, false);
        y->setIgnoreCollisionCheck(x, false);
    }
    appliedIgnores_.clear();
    // Bullet ignores whole objects: ignoring one collider of a body ignores the body.
    for (const auto& [a, b] : ignored_) {
        btCollisionObject* x = bulletObjectOf(*a);
        btCollisionObject* y = bulletObjectOf(*b);
        // Both colliders may be children of one body, which cannot ignore itself. A pair with an
        // unbound side stays in ignored_ and is tried again at the next rebind.
        if (!x || !y || x == y) continue;
        x->setIgnoreCollisionCheck(y, true);
        y->setIgnoreCollisionCheck(x, true);
        appliedIgnores_.emplace_back(x, y);
        if (x->getBroadphaseHandle() && y->getBroadphaseHandle()) {
            // The mark keeps new pairs from forming; a pair that already exists is removed here
            // along with its contacts.
            broadphase_->getOverlappingPairCache()->removeOverlappingPair(x->getBroadphaseHandle(),
                                                                          y->getBroadphaseHandle(), dispatcher_.get());
        }
    }
}

// Clears the mark on both sides, so the partner that stays does not keep a pointer to a freed
// object.
void PhysicsWorld::undoIgnores(const btCollisionObject* object) {
    std::erase_if(appliedIgnores_, [object](const auto& p) {
        if (p.first != object && p.second != object) return false;
        p.first->setIgnoreCollisionCheck(p.second, false);
        p.second->setIgnoreCollisionCheck(p.first, false);
        return true;
    });
}

// ---- Sync ----

Pose PhysicsWorld::worldPoseOf(const Collider& collider, ShapeKind kind) const {
    const Transform& t = collider.transform();
    // A mover stands upright whatever way its object turns.
    return {t.transformPoint(collider.center), kind == ShapeKind::Mover ? quat(1, 0, 0, 0) : t.rotation()};
}

Pose PhysicsWorld::relativePose(const Collider& collider, const PhysicsBody& body) const {
    const Transform& t = collider.transform();
    // On the body's own object the placement comes from local values alone, so it does not wobble
    // as the body moves. The scale has to be applied here, as Bullet's transform has none: scale
    // (2, 1, 1) and centre (0.5, 0, 0) give (1, 0, 0).
    if (&t == &body.transform()) return {t.lossyScale() * collider.center, quat(1, 0, 0, 0)};
    const Transform& b = body.transform();
    const quat inverse = glm::inverse(b.rotation());
    // The offset in the world is turned into the body's frame. The body's scale is not divided
    // out, for the same reason.
    return {inverse * (t.transformPoint(collider.center) - b.position()), glm::normalize(inverse * t.rotation())};
}

void PhysicsWorld::syncIfChanged() {
    const Scene& scene = engine_.scene();
    // Comparing counters spares a query the walk over all colliders and bodies when nothing has
    // changed.
    if (structureDirty_ || &scene != syncedScene_ || scene.transformChanges() != syncedChanges_) sync();
}

// Brings Bullet in line with the scene. The order matters: shapes come first because binding uses
// them, then body modes, then binding, and placement last because it needs the final objects and
// child indices.
void PhysicsWorld::sync() {
    const Scene& scene = engine_.scene();
    // A new parent can give a collider another owning body, so a hierarchy change calls for a
    // rebind.
    if (&scene != syncedScene_ || scene.hierarchyChanges() != syncedHierarchy_) structureDirty_ = true;
    for (Collider::Handle* h : colliders_) {
        // The scale goes into the spec, so scaling an object rebuilds its shape, while moving it
        // does not.
        const ShapeSpec spec = shapeSpecOf(h->collider, h->kind, h->collider.transform().lossyScale());
        if (!h->shape || !(spec == h->spec)) replaceShape(*h, spec);
        if (h->collider.isTrigger != h->trigger && h->kind != ShapeKind::Mover) structureDirty_ = true;
    }
    for (PhysicsBody::Handle* b : bodies_) {
        const PhysicsBody& body = b->body;
        if (body.isKinematic != b->kinematic || body.mass != b->mass || body.useGravity != b->useGravity) {
            applyBodyMode(*b);
        }
    }
    if (structureDirty_) rebind();
    for (PhysicsBody::Handle* b : bodies_) syncBody(*b);
    for (Collider::Handle* h : colliders_) {
        if (h->object) placeStandalone(*h);
    }
    syncedScene_ = &scene;
    syncedChanges_ = scene.transformChanges();
    syncedHierarchy_ = scene.hierarchyChanges();
}

// Brings a single collider's shape and place up to date without rebinding. The synced counters
// stay as they are, so a pending full sync still happens.
void PhysicsWorld::syncOne(Collider::Handle& h) {
    const ShapeSpec spec = shapeSpecOf(h.collider, h.kind, h.collider.transform().lossyScale());
    if (!h.shape || !(spec == h.spec)) replaceShape(h, spec);
    if (h.object) placeStandalone(h);
}

void PhysicsWorld::syncBody(PhysicsBody::Handle& body) {
    bool moved = false;
    for (Collider::Handle* child : body.children) {
        const Pose pose = relativePose(child->collider, body.body);
        // The comparison is with the pose last given to Bullet, so a slow drift adds up and is
        // applied once it exceeds the slack.
        if (pose == child->pose || nearlyEqual(pose, child->pose)) continue;
        child->pose = pose;
        // The false puts off the compound's own bounds, which are worked out once after the loop.
        body.compound->updateChildTransform(child->childIndex, toBullet(pose.position, pose.rotation), false);
        moved = true;
    }
    if (moved) body.compound->recalculateLocalAabb();
    const Transform& t = body.body.transform();
    const Pose pose{t.position(), t.rotation()};
    // An exact comparison is enough: writeBack() stores the pose as the transform returns it, so a
    // difference means someone else moved the object.
    if (pose != body.pose) {
        body.pose = pose;
        btRigidBody& rigid = *body.rigid;
        rigid.setWorldTransform(toBullet(pose.position, pose.rotation));
        // A kinematic body keeps its old interpolation transform, because Bullet derives its
        // velocity from the gap between the two during the step: 0.1 units in 0.02 seconds make 5
        // units per second, which is what it pushes others with.
        if (!body.kinematic) {
            // Placed by hand: it goes on from there.
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            rigid.activate(true);
        }
        moved = true;
    }
    if (moved) world_->updateSingleAabb(body.rigid.get());
}

void PhysicsWorld::placeStandalone(Collider::Handle& h) {
    const Pose pose = worldPoseOf(h.collider, h.kind);
    // Objects that have not moved cost no update of their bounds.
    if (pose == h.pose) return;
    h.pose = pose;
    h.object->setWorldTransform(toBullet(pose.position, pose.rotation));
    world_->updateSingleAabb(h.object.get());
}

// ---- The step ----

void PhysicsWorld::beginScene(const Scene& scene) {
    // Back to the default first, so that one scene's setting does not leak into the next.
    queriesHitTriggers_ = true;
    const nlohmann::json& settings = scene.settings();
    if (!settings.contains("physics")) return;
    const nlohmann::json& physics = settings["physics"];
    // Logged rather than refused: a level with a bad physics setting still plays.
    ContentProblems problems(scene.name() + ".json", kSceneItself, "settings.physics");
    if (!physics.is_object()) {
        problems.expected("", "an object", physics);
    } else {
        for (const auto& [key, value] : physics.items()) {
            // A bad key is noted and the loop goes on, so a valid setting beside it still counts.
            if (key != "queriesHitTriggers") {
                problems.add(key, "unknown setting (expected queriesHitTriggers)");
            } else if (!value.is_boolean()) {
                problems.expected(key, "true or false", value);
            } else {
                queriesHitTriggers_ = value.get<bool>();
            }
        }
    }
    for (const std::string& line : problems.lines()) engine_.log().write(line);
}

void PhysicsWorld::step(float dt) {
    sync();
    // The solver changes velocities during the step, so contacts reported afterwards need those
    // from before it: a ball that lands at 5 units per second may already be at rest when its hook
    // runs.
    for (PhysicsBody::Handle* b : bodies_) {
        b->linearBeforeStep = b->rigid->getLinearVelocity();
        b->angularBeforeStep = b->rigid->getAngularVelocity();
        b->centerBeforeStep = b->rigid->getCenterOfMassPosition();
    }
    world_->stepSimulation(dt, 0);  // no sub-steps: the engine's loop is the fixed step
    // Before collectPairs(), so that event hooks find the transforms where the step left them.
    writeBack();
    collectPairs();
}

void PhysicsWorld::writeBack() {
    for (PhysicsBody::Handle* b : bodies_) {
        // A kinematic body follows its transform and not the other way round. A sleeping body has
        // not moved, so its transform is left untouched.
        if (b->kinematic || !b->rigid->isActive()) continue;
        const btTransform& placed = b->rigid->getWorldTransform();
        Transform& t = b->body.transform();
        t.setPositionAndRotation(toGlm(placed.getOrigin()), toGlm(placed.getRotation()));
        // As read back, so that the next sync sees no hand-made change.
        b->pose = {t.position(), t.rotation()};
    }
}

// ---- Queries ----

Collider::Handle* PhysicsWorld::handleOf(const btCollisionObject* object, int childIndex) const {
    // An object with a single collider needs no index, so whatever came as childIndex is ignored.
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider::Handle*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const PhysicsBody::Handle*>(object->getUserPointer());
    // Without a valid index there is no telling which collider of the body was meant; callers
    // treat null as no hit.
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) return nullptr;
    return body->children[childIndex];
}

QueryFilter PhysicsWorld::filter(LayerMask mask, Triggers triggers) const {
    // An explicit choice by the caller wins; only Default looks at the scene's setting.
    const bool hit = triggers == Triggers::Hit || (triggers == Triggers::Default && queriesHitTriggers_);
    return QueryFilter{mask, hit};
}

// The world-space box around the collider as centre and half extents: corners (0, 0, 0) and (2, 4,
// 6) give (1, 2, 3) twice. An unregistered or unbound collider gets a box of no size at its
// object's position.
Bounds PhysicsWorld::bounds(const Collider& collider) {
    syncIfChanged();
    const Collider::Handle* h = collider.handle();
    if (!h) return {collider.transform().position(), vec3(0.0f)};
    btTransform placed;
    if (h->object) {
        placed = h->object->getWorldTransform();
    } else if (h->body) {
        // A child's pose is relative to its body, so the body's transform comes first in the
        // product.
        placed = h->body->rigid->getWorldTransform() * h->body->compound->getChildTransform(h->childIndex);
    } else {
        return {collider.transform().position(), vec3(0.0f)};
    }
    btVector3 low, high;
    h->shape->shape->getAabb(placed, low, high);
    return {toGlm((low + high) * 0.5f), toGlm((high - low) * 0.5f)};
}

vec3 PhysicsWorld::velocityAt(const Collider& collider, const btVector3& point, bool beforeStep) const {
    const Collider::Handle* h = collider.handle();
    if (!h) return vec3(0.0f);
    if (h->kind == ShapeKind::Mover) return static_cast<const CharacterMover&>(collider).velocity();
    // The owner is used and not h->body, so that a mesh or trigger riding on a body, which is not
    // in its compound, has a velocity too.
    const PhysicsBody::Handle* body = h->owner;
    if (!body) return vec3(0.0f);
    if (beforeStep && !body->kinematic) {
        // Linear velocity plus spin times lever arm: a spin of (0, 0, 2) at a point (1, 0, 0) from
        // the centre adds (0, 2, 0).
        return toGlm(body->linearBeforeStep + body->angularBeforeStep.cross(point - body->centerBeforeStep));
    }
    // Kinematic bodies take this path even with beforeStep set: Bullet works out their velocity
    // during the step, so the saved one would lag a step behind.
    return toGlm(body->rigid->getVelocityInLocalPoint(point - body->rigid->getCenterOfMassPosition()));
}

}  // namespace lurk
