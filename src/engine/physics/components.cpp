// The physics components: their content fields and their hooks into the world.

#include "engine/physics/physics_world.h"
#include "platform/scene.h"

namespace lurk {

namespace {
// T stays the concrete collider, so the caller can go on adding its own fields to the same
// description.
template <class T>
void describeCollider(Describe<T>& d) {
    d.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}
}  // namespace

// Points on a face count as inside; a NaN coordinate makes the result false.
bool Bounds::contains(const vec3& p) const {
    const vec3 low = min(), high = max();
    return p.x >= low.x && p.y >= low.y && p.z >= low.z && p.x <= high.x && p.y <= high.y && p.z <= high.z;
}

// Both accessors follow the collider pointer unchecked, so the hit must have one.
SceneObject& RaycastHit::object() const { return collider->object(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

// ---- Colliders ----

Collider::Collider() = default;

// Uses the world kept in the handle instead of looking it up from the object. Without a handle
// there is nothing to take out.
Collider::~Collider() {
    if (handle_) handle_->world.remove(*this, false);
}

void Collider::onEnable() { physicsWorldOf(*this).add(*this); }
void Collider::onDisable() { physicsWorldOf(*this).remove(*this); }
void Collider::onDestroy() { physicsWorldOf(*this).forget(*this); }

Bounds Collider::bounds() const { return physicsWorldOf(*this).bounds(*this); }

// Null when the world finds no body owning this collider.
PhysicsBody* Collider::attachedBody() const {
    PhysicsBody::Handle* body = physicsWorldOf(*this).owningBody(*this);
    return body ? &body->body : nullptr;
}

// Takes ownership and destroys the previous handle; passing null leaves the collider without one.
void Collider::setHandle(std::unique_ptr<Handle> handle) { handle_ = std::move(handle); }

void BoxCollider::describe(Describe<BoxCollider>& d) {
    describeCollider(d);
    d.positiveField("size", &BoxCollider::size);
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    describeCollider(d);
    d.positiveField("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    describeCollider(d);
    d.positiveField("radius", &CapsuleCollider::radius).positiveField("height", &CapsuleCollider::height);
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    describeCollider(d);
    d.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

void CharacterMover::describe(Describe<CharacterMover>& d) {
    // Lists center itself instead of calling describeCollider, so a mover's description has no
    // isTrigger field.
    d.field("center", &Collider::center)
        .positiveField("height", &CharacterMover::height)
        .positiveField("radius", &CharacterMover::radius)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .positiveField("skinWidth", &CharacterMover::skinWidth);
}

// ---- Bodies ----

void PhysicsBody::describe(Describe<PhysicsBody>& d) {
    d.positiveField("mass", &PhysicsBody::mass)
        .field("useGravity", &PhysicsBody::useGravity)
        .field("isKinematic", &PhysicsBody::isKinematic);
}

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    if (handle_) handle_->world.remove(*this);
}

void PhysicsBody::onEnable() { physicsWorldOf(*this).add(*this); }
void PhysicsBody::onDisable() { physicsWorldOf(*this).remove(*this); }

// A live body is switched by the world; without a handle there is no Bullet body to change, so
// only the field is set.
void PhysicsBody::setKinematic(bool kinematic) {
    if (handle_) {
        handle_->world.setKinematic(*this, kinematic);
    } else {
        isKinematic = kinematic;
    }
}

vec3 PhysicsBody::velocity() const {
    // Without a handle there is no Bullet body to ask, so the velocity reads as zero.
    if (!handle_) return vec3(0.0f);
    const btVector3& v = handle_->rigid->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void PhysicsBody::setVelocity(const vec3& velocity) {
    // Kinematic bodies are not driven by velocities or impulses, so the call is ignored. The
    // handle's own flag decides, not the isKinematic field.
    if (!handle_ || handle_->kinematic) return;
    handle_->rigid->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
    // Bullet does not move a sleeping body, so it is woken for the new velocity to take effect.
    handle_->rigid->activate(true);
}

void PhysicsBody::addImpulse(const vec3& impulse) {
    if (!handle_ || handle_->kinematic) return;
    // Acts through the centre of mass, so it adds no spin; the velocity changes by impulse over
    // mass, so 10 on a mass of 2 adds 5.
    handle_->rigid->applyCentralImpulse(btVector3(impulse.x, impulse.y, impulse.z));
    handle_->rigid->activate(true);
}

}  // namespace lurk
