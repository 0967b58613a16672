#pragma once
// Navigation: a walkable mesh baked from the scene's static colliders when the scene loads,
// agents that walk it, nearest-point and path queries, and blockers that hold agents at closed
// doors. docs/navigation.md has the whole story; content/README.md the content fields.
//
// What is baked: the colliders of every object under a NavigationStatic marker (boxes and
// triangle meshes as they are, spheres and capsules as an upright eight-sided prism around
// them), except triggers, colliders on or under a PhysicsBody (they move), objects switched
// off, the subtree of a marker whose `include` is false, and the subtree of every
// NavigationBlocker: a door's own collider never walls off its doorway. A closed door holds
// agents through its blocker instead.
//
// The scene file's settings.navigation sets the agent's size and the bake's grid. The mesh is
// cached in the data directory (navmesh-cache/), keyed by a hash of everything the bake reads.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace lurk {

class NavigationWorld;  // engine side

// How hard agents look for a way past each other: the velocities the crowd tries each step
// (none: they only push apart; high: Detour's full sampling, costly with many agents).
enum class AvoidanceQuality { None, Low, Medium, High };

// settings.navigation in a scene file; every agent of the scene has this size.
struct NavigationSettings {
    float agentRadius = 0.4f;     // metres
    float agentHeight = 1.8f;     // metres of headroom it needs
    float agentMaxSlope = 45.0f;  // degrees
    float agentMaxClimb = 0.4f;   // metres: the highest step it walks up
    float cellSize = 0.1f;        // metres: the bake's grid, across
    float cellHeight = 0.1f;      // metres: the bake's grid, up
    AvoidanceQuality avoidanceQuality = AvoidanceQuality::Medium;  // not part of the bake
};

// The navigation service of the scene now loaded.
class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // False for a scene with no marked geometry (or none an agent can stand on): every query
    // then finds nothing and agents report that they are not on the mesh.
    bool hasMesh() const;
    const NavigationSettings& settings() const;

    // The point of the mesh nearest to `point`, if one lies within `maxDistance`.
    std::optional<vec3> samplePosition(const vec3& point, float maxDistance) const;
    // The corners of the shortest walk from `from` to `to`, both ends included. Each end is taken
    // to the mesh if it lies within two agent radii across and one agent height up or down.
    // Empty when there is no such walk. Blockers do not cut paths: a closed door is still a way.
    std::vector<vec3> calculatePath(const vec3& from, const vec3& to) const;

    // Meshes this engine baked with Recast; a mesh read from the cache is not a bake.
    int bakeCount() const;

    NavigationWorld& world() { return *world_; }  // engine side

private:
    std::unique_ptr<NavigationWorld> world_;
};

// Marks its object and its children as static navigation geometry: their colliders feed the bake.
class NavigationStatic : public Component {
public:
    static void describe(Describe<NavigationStatic>& d);
    bool include = true;  // content: false leaves this object and its children out of the bake
};

// A box, in its object's space, that agents do not walk into while `blocking` is set: a door
// sets it while closed. An agent whose next step would enter the box holds its position in front
// of it, keeping its path, and names the blocker in blockedBy() until the box stops blocking.
// An agent already inside when the box starts blocking walks on out. The blocker's object and
// its children are never baked, so paths run through the doorway whether it is open or not.
class NavigationBlocker : public Component {
public:
    static void describe(Describe<NavigationBlocker>& d);
    ~NavigationBlocker() override;
    void onEnable() override;
    void onDisable() override;

    vec3 center{0.0f};     // content: local space
    vec3 size{1.0f};       // content: local space, above 0
    bool blocking = true;  // content

private:
    NavigationWorld* world_ = nullptr;  // while enabled
};

// Walks its object over the mesh towards a destination. Each frame (after timed sequences) it
// writes the object's position, on the mesh, and turns the object to face where it goes. Moving
// the object by hand re-places the agent there, as warp() does, but keeps its path.
class NavigationAgent : public Component {
public:
    static void describe(Describe<NavigationAgent>& d);
    ~NavigationAgent() override;
    void onEnable() override;   // joins the crowd where its object stands
    void checkContent(std::vector<std::string>& problems) const override;
    void onDisable() override;  // leaves it: a disabled agent moves nothing and has no path

    // Each held at 0 or above.
    float speed() const { return speed_; }  // metres per second at most
    void setSpeed(float metresPerSecond);
    float acceleration() const { return acceleration_; }  // metres per second, per second
    void setAcceleration(float metresPerSecondSquared);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second it turns at most
    void setAngularSpeed(float degreesPerSecond);
    // It stops (velocity zero, path kept) once the path left to walk is no longer than this.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres);
    // A stopped agent holds its position and keeps its path.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    // Walks to the mesh point nearest to `destination` (within two agent radii across, one agent
    // height up or down). False, and nothing changes, when the agent is not on the mesh or there
    // is no mesh there. An unreachable point sends it as near as the mesh allows.
    bool setDestination(const vec3& destination);
    const vec3& destination() const { return destination_; }
    void resetPath();
    // Puts the agent at `position` at once (a respawn), its path dropped. False when there is no
    // mesh there: the object is moved all the same, and the agent is off the mesh.
    bool warp(const vec3& position);

    bool hasPath() const { return hasPath_; }
    // It has stopped at its destination: within the stopping distance of it, or at the edge of
    // the agents already stopped there when they leave it no room.
    bool hasArrived() const { return arrived_; }
    bool isOnNavMesh() const;
    vec3 velocity() const;
    // Along the path's corners to its end; infinity while no path has been found.
    float remainingDistance() const;
    // The blocking box that holds it, or null. It stays named through new destinations for as
    // long as the way to them still runs into the box.
    NavigationBlocker* blockedBy() const { return blockedBy_.get(); }

private:
    friend class NavigationWorld;
    bool placeInCrowd(const vec3& position);
    void leaveCrowd();
    void requestDestination();
    float heldSpeed() const;
    void beforeCrowdStep();
    void afterCrowdStep(float dt);
    bool stepEnters(const NavigationBlocker& blocker, const vec3& from, const vec3& to) const;
    NavigationBlocker* blockerOnStep(const vec3& from, const vec3& to) const;
    bool wayRunsInto(const NavigationBlocker& blocker, const vec3& position, const float* corners, int count) const;
    void updateRemainingDistance();
    void forgetRemainingDistance();
    void faceMotion(float dt);
    void watchProgress(const vec3& position, float dt);
    bool joinsArrivedGroup(const vec3& position) const;
    float groupReach() const;
    void reportOffMesh(const char* why);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    bool stopped_ = false;

    bool hasPath_ = false;
    vec3 destination_{0.0f};
    uint64_t destinationPolygon_ = 0;
    bool arrived_ = false;
    Ref<NavigationBlocker> blockedBy_;
    // The distance left, or while remainingIsExact_ is false, the least it can be: the whole
    // walk is worked out only when asked.
    mutable float remainingDistance_ = std::numeric_limits<float>::infinity();
    mutable bool remainingIsExact_ = true;

    NavigationWorld* world_ = nullptr;  // while enabled
    int crowdIndex_ = -1;               // in the crowd: on the mesh
    vec3 placedAt_{0.0f};               // where it last put its object
    vec3 stepStart_{0.0f};
    bool offMeshReported_ = false;
    vec3 progressMark_{0.0f};  // where it last made headway
    float stuckSeconds_ = 0.0f;
    float pushSeconds_ = 0.0f;  // left of pushing through, without sampling velocities
};

}  // namespace lurk
