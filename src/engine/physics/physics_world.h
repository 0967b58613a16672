#pragma once
// The engine side of physics: the Bullet world, the record of every collider and body in it, the
// scene-to-Bullet sync, the physics step, and trigger and contact events.
//
// Placements flow from the scene to Bullet before each step and before any query made after a
// transform changed (the scene counts changes, so a query in a still world costs nothing
// extra); after the step, simulated bodies write theirs back.

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/collider_shapes.h"
#include "engine/physics/collision_roles.h"
#include "engine/physics/layer_names.h"
#include "platform/physics.h"

namespace lurk {

class Engine;
class Scene;

struct Pose {
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose&) const = default;
};

// Two colliders, the one registered first as `a`: the key of trigger overlaps and contacts.
// Ordered by registration, so events go out in the same order on every run.
struct ColliderPair {
    uint64_t idA = 0;
    uint64_t idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    static ColliderPair of(const Collider::Handle& x, const Collider::Handle& y);
    bool operator<(const ColliderPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const ColliderPair& o) const { return idA == o.idA && idB == o.idB; }
};

struct Collider::Handle {
    Handle(PhysicsWorld& w, Collider& c, uint64_t order, ShapeKind k) : world(w), collider(c), id(order), kind(k) {}
    PhysicsWorld& world;
    Collider& collider;
    const uint64_t id;  // registration order; events go out in this order
    const ShapeKind kind;
    ShapeSpec spec;
    std::unique_ptr<BuiltShape> shape;
    bool trigger = false;  // as Bullet has it
    Role role = Role::StaticSolid;
    // Standalone (static colliders, triggers, meshes, movers) or a child of a body's compound.
    std::unique_ptr<btCollisionObject> object;
    PhysicsBody::Handle* body = nullptr;  // the compound it is a child of
    int childIndex = -1;
    PhysicsBody::Handle* owner = nullptr;  // the body it belongs to, child or not
    Pose pose;  // last placement given to Bullet: in the world, or relative to the body
    // A mover's contacts from its last move (for onCollisionEnter once per touch).
    std::vector<Collider*> moveTouching;
};

struct PhysicsBody::Handle {
    Handle(PhysicsWorld& w, PhysicsBody& b) : world(w), body(b) {}
    PhysicsWorld& world;
    PhysicsBody& body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider::Handle*> children;  // in compound order
    bool compoundDirty = true;
    // As last applied to Bullet.
    bool kinematic = false;
    float mass = 1.0f;
    bool useGravity = true;
    Pose pose;  // last placement synced either way
    // Velocities before the step: impact speeds are those, not what the solver left.
    btVector3 linearBeforeStep{0, 0, 0};
    btVector3 angularBeforeStep{0, 0, 0};
    btVector3 centerBeforeStep{0, 0, 0};
};

// What a Bullet object's user pointer holds.
enum BulletObjectKind { kColliderObject = 1, kBodyObject = 2 };

// What a query sees: a layer mask and whether triggers count.
struct QueryFilter {
    LayerMask mask;
    bool hitTriggers = true;
    bool accepts(const Collider::Handle& h) const {
        return (hitTriggers || !h.trigger) && mask.contains(h.collider.object().layer());
    }
    // Before the narrow phase: a body's children are looked at one by one, once hit.
    bool mayHit(const btCollisionObject& object) const {
        if (object.getUserIndex() == kBodyObject) return true;
        return object.getUserIndex() == kColliderObject && accepts(*static_cast<const Collider::Handle*>(object.getUserPointer()));
    }
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- Registration (the components' enable and disable hooks) ----
    void add(Collider& collider);
    // Delivers exits for the trigger overlaps it was in (unless `notify` is off: it is going).
    void remove(Collider& collider, bool notify = true);
    void forget(Collider& collider);  // destroyed: its ignored pairs go too
    void add(PhysicsBody& body);
    void remove(PhysicsBody& body);
    void setKinematic(PhysicsBody& body, bool kinematic);
    // The enabled body on the collider's object or its nearest parent with one.
    PhysicsBody::Handle* owningBody(const Collider& collider) const;

    // ---- The frame ----
    void beginScene(const Scene& scene);  // reads the scene's physics settings
    void step(float dt);                  // sync, Bullet step, write-back, events
    void syncIfChanged();
    void sync();
    // One collider's shape and placement, now (a mover before it moves: it may have crouched).
    void syncOne(Collider::Handle& h);

    // ---- Queries and settings ----
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
    // The collider that a Bullet object (and, for a body, the compound child) stands for.
    Collider::Handle* handleOf(const btCollisionObject* object, int childIndex) const;
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    QueryFilter filter(LayerMask mask, Triggers triggers) const;
    const LayerNames& layers() const { return layers_; }
    void ignore(Collider& a, Collider& b, bool ignore);
    bool isIgnored(const Collider& a, const Collider& b) const;
    Bounds bounds(const Collider& collider);
    // Velocity of a collider's material at a world point (static things stand still).
    vec3 velocityAt(const Collider& collider, const btVector3& point, bool beforeStep) const;

    // ---- Events ----
    bool isTouching(const ColliderPair& pair) const;  // as of the last step
    void deliverContact(Collider& a, Collider& b, const vec3& point, const vec3& normalTowardsA,
                        const vec3& velocityOfBMinusA);

private:
    struct Overlap {
        ColliderPair pair;
        bool entered = false;
    };

    void replaceShape(Collider::Handle& h, const ShapeSpec& spec);
    void rebind();
    void bindStandalone(Collider::Handle& h, Role role);
    void unbind(Collider::Handle& h);
    void undoIgnores(const btCollisionObject* object);
    void rebuildCompound(PhysicsBody::Handle& body);
    void placeStandalone(Collider::Handle& h);
    void syncBody(PhysicsBody::Handle& body);
    void refreshPairs(btCollisionObject& object);
    void applyBodyMode(PhysicsBody::Handle& body);
    void applyIgnores();
    Pose worldPoseOf(const Collider& collider, ShapeKind kind) const;
    Pose relativePose(const Collider& collider, const PhysicsBody& body) const;
    void writeBack();
    void collectPairs();
    void deliverTriggerEvents(const std::vector<Overlap>& previous);
    void deliverNewContacts();

    Engine& engine_;
    LayerNames layers_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider::Handle*> colliders_;
    std::vector<PhysicsBody::Handle*> bodies_;
    uint64_t nextId_ = 1;
    bool structureDirty_ = false;
    const Scene* syncedScene_ = nullptr;
    uint64_t syncedChanges_ = 0;
    uint64_t syncedHierarchy_ = 0;  // a new parent may put a collider on a body, or take it off
    bool queriesHitTriggers_ = true;
    std::vector<std::pair<Collider*, Collider*>> ignored_;
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> appliedIgnores_;

    std::vector<Overlap> overlaps_;          // sorted: trigger overlaps as of the last step
    std::vector<ColliderPair> touching_;     // sorted: touching solid pairs as of the last step
    struct PendingContact {
        ColliderPair pair;
        float distance;
        vec3 point;
        vec3 normalTowardsA;
        vec3 velocityOfBMinusA;
    };
    std::vector<PendingContact> newContacts_;
    std::vector<Overlap> foundOverlaps_;
    std::vector<ColliderPair> foundTouching_;
};

// The world of the engine a component lives in.
PhysicsWorld& physicsWorldOf(const Component& component);

// Calls `hook` on every running component of `object`.
template <class Hook>
void forEachRunningOn(SceneObject& object, Hook&& hook) {
    const auto& components = object.components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        // Mid-switch, components later on an object that goes off still have their flags set.
        if (c.isRunning() && object.activeInHierarchy()) hook(c);
    }
}

}  // namespace lurk
