#pragma once
// Physics: colliders (box, sphere, capsule, static triangle mesh), physics bodies, the capsule
// character mover, ray, line and sphere casts with layer masks, trigger volumes and contacts.
//
// Colliders follow their object's transform. Trigger volumes report enter, stay (every physics
// tick) and exit of other colliders, a character mover among them, to the components on both
// objects; touching colliders report onCollisionEnter with the contact's relative speed when at
// least one of the two has a simulated physics body or is a character mover.
//
// A collider with a PhysicsBody on its object or a parent is part of that body; without one it
// is static. Two static colliders never see each other, not even a static trigger. Triggers and
// mesh colliders stay out of a body's shape: they follow their transform. Transforms take
// effect at once; size fields and isTrigger, changed by hand, by the next physics tick (a
// mover's height and center at its next move).
//
// Casts: the direction need not be unit length (a zero one hits nothing). A cast that starts
// inside a box, sphere or capsule (for a sphere cast: overlapping one) does not hit it; it hits
// what lies beyond. Triangle meshes are two-sided: a ray from inside a mesh room hits its walls,
// and a sphere cast starting against a mesh hits it at distance 0 unless it moves away. A
// disabled collider is invisible to casts and triggers.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lurk {

class PhysicsBody;
class PhysicsWorld;  // engine side

inline constexpr int kIgnoreRaycastLayer = 2;

// A set of layers, one bit per layer 0..31. In content: an integer bit mask, or a list of layer
// numbers and names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI", and the names
// given in content/settings.json under "layers").
struct LayerMask {
    uint32_t bits = ~0u;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask everything() { return {~0u}; }
    static constexpr LayerMask nothing() { return {0u}; }
    bool operator==(const LayerMask&) const = default;
};
// Every layer but "Ignore Raycast": what a cast sees unless told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << kIgnoreRaycastLayer)};

template <>
struct FieldCodec<LayerMask> {
    static void read(const Json& j, LayerMask& out, ContentReader& r);
};

// Whether a cast sees trigger volumes: as the physics settings say (by default yes), or not, or yes.
enum class Triggers { Default, Ignore, Hit };

struct Bounds {
    vec3 center{0.0f};
    vec3 extents{0.0f};  // half the size
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    bool contains(const vec3& p) const;
};

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    vec3 point{0.0f};
    vec3 normal{0.0f};
    float distance = 0.0f;
    SceneObject& object() const;
    Transform& transform() const;
};

struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    vec3 point{0.0f};
    vec3 normal{0.0f};            // from the other collider towards this one
    vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's, at the contact
    float relativeSpeed() const { return glm::length(relativeVelocity); }
};

// Base of every collider. Size fields of zero or below are refused at load.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    bool isTrigger = false;  // content
    vec3 center{0.0f};       // content: in the object's local space

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // World-space bounding box.
    Bounds bounds() const;
    // The body on this object or the nearest parent with one; null for a static collider.
    PhysicsBody* attachedBody() const;

    // Engine side: the world's record of this collider.
    struct Handle;
    Handle* handle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<Handle> handle);

protected:
    friend class PhysicsWorld;
    std::unique_ptr<Handle> handle_;
};

class BoxCollider : public Collider {
public:
    static void describe(Describe<BoxCollider>& d);
    vec3 size{1.0f};
};

class SphereCollider : public Collider {
public:
    static void describe(Describe<SphereCollider>& d);
    float radius = 0.5f;
};

// Along its object's local Y axis.
class CapsuleCollider : public Collider {
public:
    static void describe(Describe<CapsuleCollider>& d);
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
};

// A static triangle mesh: vertices in local space and triangles as index triples.
class MeshCollider : public Collider {
public:
    static void describe(Describe<MeshCollider>& d);
    std::vector<vec3> vertices;
    std::vector<int> triangles;
};

// A rigid body for the colliders on its object and its children: kinematic bodies follow the
// transform; simulated ones move it.
class PhysicsBody : public Component {
public:
    static void describe(Describe<PhysicsBody>& d);
    PhysicsBody();
    ~PhysicsBody() override;

    float mass = 1.0f;        // content
    bool useGravity = true;   // content
    bool isKinematic = false; // content (set it through setKinematic at run time)

    void onEnable() override;
    void onDisable() override;

    // Kinematic to simulated: the body falls from where it is, at rest.
    void setKinematic(bool kinematic);
    // Velocity and impulses act on an enabled body; a disabled one reads as still.
    vec3 velocity() const;
    void setVelocity(const vec3& velocity);
    void addImpulse(const vec3& impulse);

    // Engine side: the world's record of this body.
    struct Handle;
    Handle* handle() const { return handle_.get(); }

private:
    friend class PhysicsWorld;
    std::unique_ptr<Handle> handle_;
};

enum CollisionFlags : uint8_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

// The capsule the player walks with: moved only by move(), which slides along walls and climbs
// steps up to stepOffset. Gravity is the caller's. It counts as a collider for trigger volumes.
// The capsule stands upright on the object's position plus `center`, whatever the rotation;
// height and center may change at run time (crouching).
class CharacterMover : public Collider {
public:
    static void describe(Describe<CharacterMover>& d);

    float height = 2.0f;       // content
    float radius = 0.5f;       // content
    float stepOffset = 0.3f;   // content
    float slopeLimit = 45.0f;  // content, degrees: steeper ground is a wall
    float skinWidth = 0.02f;   // content: the gap kept to what it touches

    // Moves by `motion` (world units, this frame), stopping at and sliding along what it hits,
    // and reports onCollisionEnter for what it starts touching. A disabled mover does not move.
    uint8_t move(const vec3& motion);
    // After a move with a downward part that ended on something below (within the skin).
    bool isGrounded() const { return grounded_; }
    // What the last move achieved, per second of the frame it ran in.
    vec3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    vec3 velocity_{0.0f};
};

// The physics service: casts and world settings.
class Physics {
public:
    explicit Physics(PhysicsWorld& world) : world_(world) {}

    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kDefaultRaycastLayers, Triggers triggers = Triggers::Default);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const vec3& origin, const vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask mask = kDefaultRaycastLayers, Triggers triggers = Triggers::Default);
    std::optional<RaycastHit> linecast(const vec3& start, const vec3& end, LayerMask mask = kDefaultRaycastLayers,
                                       Triggers triggers = Triggers::Default);
    std::optional<RaycastHit> sphereCast(const vec3& origin, float radius, const vec3& direction,
                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                         LayerMask mask = kDefaultRaycastLayers, Triggers triggers = Triggers::Default);
    std::vector<Collider*> overlapSphere(const vec3& center, float radius, LayerMask mask = LayerMask::everything(),
                                         Triggers triggers = Triggers::Default);

    // The pair neither collides nor reports contacts or trigger overlaps, until told otherwise
    // or one of them is destroyed. Bullet ignores whole objects, so a collider that is part of a
    // body stands for the whole body here.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    vec3 gravity() const;
    void setGravity(const vec3& gravity);
    // What Triggers::Default means: the scene settings {"physics": {"queriesHitTriggers": false}}
    // turn it off when the scene loads; true otherwise.
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    // Layer names for content: the built-in ones and those of content/settings.json; -1 if none.
    int layerNamed(const std::string& name) const;

private:
    PhysicsWorld& world_;
};

}  // namespace lurk
