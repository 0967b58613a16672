#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourCrowd.h>

#include "engine/navigation/crowd.h"
#include "engine/navigation/navigation_world.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace lurk {

namespace {

// A distance the agent's own writes never drift by, and that any move by hand exceeds.
constexpr float kMovedByHand = 1e-3f;
// Arrival is met within this much, so a stopping distance of 0 is reached, not approached forever.
constexpr float kArrivalSlack = 0.01f;
constexpr int kMostCorners = 256;
// How far ahead of a held agent its way is checked against the blocker holding it, beyond its radius.
constexpr float kLookAheadSeconds = 0.1f;
constexpr float kLargestSetting = 1e6f;
// An agent that wants to walk but stays within kProgress for kStuckSeconds pushes through for
// kPushSeconds.
constexpr float kProgress = 0.2f;
constexpr float kStuckSeconds = 0.75f;
constexpr float kPushSeconds = 1.5f;
// Agents this much further apart than their radii do not touch.
constexpr float kTouching = 0.1f;

float heldSetting(float value) { return value > 0.0f ? std::min(value, kLargestSetting) : 0.0f; }

vec3 toVec3(const float* v) { return {v[0], v[1], v[2]}; }

// Whether the segment from `a` to `b` meets the box [min, max] (slab test).
bool segmentMeetsBox(const vec3& a, const vec3& b, const vec3& min, const vec3& max) {
    float enter = 0.0f, leave = 1.0f;
    const vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < min[i] || a[i] > max[i]) {
                return false;
            }
            continue;
        }
        float t0 = (min[i] - a[i]) / d[i], t1 = (max[i] - a[i]) / d[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

float flatDistance(const vec3& a, const vec3& b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

bool inBox(const vec3& p, const vec3& min, const vec3& max) {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
}

dtCrowdAgentParams crowdParameters(const NavigationAgent& owner, const NavigationSettings& settings, float speed,
                                   float acceleration, bool pushingThrough) {
    dtCrowdAgentParams params{};
    params.userData = const_cast<NavigationAgent*>(&owner);  // Detour's field is not const; only read back
    params.radius = settings.agentRadius;
    params.height = settings.agentHeight;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    params.collisionQueryRange = settings.agentRadius * 12.0f;
    params.pathOptimizationRange = settings.agentRadius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = Crowd::updateFlags(settings.avoidanceQuality);
    if (pushingThrough) {
        params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    return params;
}

bool isBlocking(const NavigationBlocker* blocker) {
    return blocker && blocker->blocking && blocker->isActiveAndEnabled();
}

}  // namespace

void NavigationAgent::describe(Describe<NavigationAgent>& d) {
    d.property("speed", &NavigationAgent::setSpeed)
        .property("acceleration", &NavigationAgent::setAcceleration)
        .property("angularSpeed", &NavigationAgent::setAngularSpeed)
        .property("stoppingDistance", &NavigationAgent::setStoppingDistance);
}

NavigationAgent::~NavigationAgent() {
    if (world_) {
        leaveCrowd();
        world_->remove(*this);
    }
}

void NavigationAgent::onEnable() {
    world_ = &navigation().world();
    world_->add(*this);
    placeInCrowd(transform().position());
}

void NavigationAgent::onDisable() {
    leaveCrowd();
    world_->remove(*this);
    world_ = nullptr;
    hasPath_ = false;
    arrived_ = false;
    blockedBy_ = nullptr;
    forgetRemainingDistance();
}

void NavigationAgent::setSpeed(float metresPerSecond) { speed_ = heldSetting(metresPerSecond); }
void NavigationAgent::setAcceleration(float metresPerSecondSquared) {
    acceleration_ = heldSetting(metresPerSecondSquared);
}
void NavigationAgent::setAngularSpeed(float degreesPerSecond) { angularSpeed_ = heldSetting(degreesPerSecond); }
void NavigationAgent::setStoppingDistance(float metres) { stoppingDistance_ = heldSetting(metres); }

void NavigationAgent::setStopped(bool stopped) {
    const bool stopsNow = stopped && !stopped_;
    stopped_ = stopped;
    if (stopsNow && crowdIndex_ >= 0) {
        placeInCrowd(placedAt_);  // a fresh crowd agent has no velocity: it holds from this moment
    }
}

bool NavigationAgent::setDestination(const vec3& destination) {
    if (crowdIndex_ < 0) {
        return false;
    }
    const auto point = world_->nearestOnMesh(destination);
    if (!point) {
        return false;
    }
    if (hasPath_ && point->polygon == destinationPolygon_ && point->position == destination_) {
        return true;  // the same goal again: a chaser sets it every frame, and a new request would replan
    }
    hasPath_ = true;
    destination_ = point->position;
    destinationPolygon_ = point->polygon;
    arrived_ = false;
    forgetRemainingDistance();
    requestDestination();
    return true;
}

void NavigationAgent::resetPath() {
    hasPath_ = false;
    arrived_ = false;
    blockedBy_ = nullptr;
    forgetRemainingDistance();
    if (crowdIndex_ >= 0) {
        placeInCrowd(placedAt_);
    }
}

bool NavigationAgent::warp(const vec3& position) {
    hasPath_ = false;
    arrived_ = false;
    blockedBy_ = nullptr;
    forgetRemainingDistance();
    if (world_ && placeInCrowd(position)) {
        return true;
    }
    transform().setPosition(position);
    placedAt_ = position;
    return false;
}

void NavigationAgent::checkContent(std::vector<std::string>& problems) const {
    const Navigation& mesh = navigation();
    if (!mesh.hasMesh()) {
        problems.push_back("NavigationAgent: the scene has no navigation mesh to walk on");
    } else if (!mesh.samplePosition(transform().position(), 0.5f)) {
        problems.push_back("NavigationAgent: placed off the navigation mesh");
    }
}

bool NavigationAgent::isOnNavMesh() const {
    return crowdIndex_ >= 0 && world_->crowd()->agent(crowdIndex_).state != DT_CROWDAGENT_STATE_INVALID;
}

vec3 NavigationAgent::velocity() const {
    return crowdIndex_ >= 0 ? toVec3(world_->crowd()->agent(crowdIndex_).vel) : vec3(0.0f);
}

// ---- the crowd ---------------------------------------------------------------------------------

bool NavigationAgent::placeInCrowd(const vec3& position) {
    leaveCrowd();
    placedAt_ = position;
    Crowd* crowd = world_->crowd();
    if (!crowd) {
        reportOffMesh("the scene has no navigation mesh");
        return false;
    }
    const auto point = world_->nearestOnMesh(position);
    if (!point) {
        reportOffMesh("there is no navigation mesh near it");
        return false;
    }
    const dtCrowdAgentParams params =
        crowdParameters(*this, world_->settings(), heldSpeed(), acceleration_, pushSeconds_ > 0.0f);
    crowdIndex_ = crowd->add(point->position, params);
    if (crowdIndex_ < 0) {
        reportOffMesh("out of memory for the crowd");
        return false;
    }
    offMeshReported_ = false;
    placedAt_ = toVec3(crowd->agent(crowdIndex_).npos);
    transform().setPosition(placedAt_);
    if (hasPath_) {
        requestDestination();
    }
    return true;
}

void NavigationAgent::leaveCrowd() {
    if (crowdIndex_ >= 0) {
        world_->crowd()->remove(crowdIndex_);
        crowdIndex_ = -1;
    }
}

void NavigationAgent::requestDestination() {
    world_->crowd()->requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(destinationPolygon_), destination_);
}

// Holding is walking at no speed: the crowd keeps the path and still steers others around it.
float NavigationAgent::heldSpeed() const { return stopped_ || arrived_ || blockedBy_ ? 0.0f : speed_; }

void NavigationAgent::reportOffMesh(const char* why) {
    if (!offMeshReported_) {
        offMeshReported_ = true;
        log().write("Navigation: " + transform().path() + " is not on the navigation mesh (" + why +
                    "); it will not move");
    }
}

// ---- each frame ----------------------------------------------------------------------------------

void NavigationAgent::beforeCrowdStep() {
    const vec3 position = transform().position();
    if (glm::distance(position, placedAt_) > kMovedByHand) {
        placeInCrowd(position);  // moved by hand: the agent goes where its object was put
    }
    if (crowdIndex_ < 0) {
        return;
    }
    if (blockedBy_ && !isBlocking(blockedBy_.get())) {
        blockedBy_ = nullptr;
    }
    const dtCrowdAgentParams params =
        crowdParameters(*this, world_->settings(), heldSpeed(), acceleration_, pushSeconds_ > 0.0f);
    world_->crowd()->setParameters(crowdIndex_, params);
    stepStart_ = placedAt_;
}

void NavigationAgent::afterCrowdStep(float dt) {
    if (crowdIndex_ < 0) {
        return;
    }
    const dtCrowdAgent* agent = &world_->crowd()->agent(crowdIndex_);
    vec3 position = toVec3(agent->npos);
    if (NavigationBlocker* blocker = blockerOnStep(stepStart_, position)) {
        blockedBy_ = blocker;
        placeInCrowd(stepStart_);  // the step is taken back, with the velocity that made it
        position = stepStart_;
    } else if (blockedBy_ && agent->ncorners > 0 &&
               !wayRunsInto(*blockedBy_, position, agent->cornerVerts, agent->ncorners)) {
        blockedBy_ = nullptr;  // its way (a new destination) no longer leads into the box
    }
    updateRemainingDistance();
    // A lower bound of the distance is never within unless the distance is.
    const bool withinStop =
        remainingDistance_ <= stoppingDistance_ + kArrivalSlack || joinsArrivedGroup(position);
    if (hasPath_ && !arrived_ && withinStop) {
        arrived_ = true;
        placeInCrowd(position);
    } else if (arrived_ && !withinStop) {
        arrived_ = false;  // pushed away from its goal: it walks back
    }
    placedAt_ = position;
    transform().setPosition(position);
    faceMotion(dt);
    watchProgress(position, dt);
}

// Velocity sampling can settle a knot of agents on standing still, each waiting for the others.
// An agent that wants to walk and has not got anywhere for a while stops sampling for a spell
// and only pushes along its path (separation and collisions still keep agents apart), as a person
// squeezes past.
// Agents sent to one point cannot all stand within the stopping distance of it: one that touches
// an agent already stopped there, nearer to the point than itself, sees the point along a
// near-straight way (not around a wall or through a doorway still to pass) and stands within the
// group's reach, has arrived too. The one it touches must be nearer, so a group never holds itself
// up once its front has gone.
bool NavigationAgent::joinsArrivedGroup(const vec3& position) const {
    if (!hasPath_) {
        return false;
    }
    const dtCrowdAgent& self = world_->crowd()->agent(crowdIndex_);
    const float radius = world_->settings().agentRadius;
    const float ownDistance = flatDistance(position, destination_);
    if (remainingDistance_ > ownDistance + radius) {
        return false;
    }
    for (int i = 0; i < self.nneis; ++i) {
        const dtCrowdAgent& other = world_->crowd()->agent(self.neis[i].idx);
        const auto* agent = static_cast<const NavigationAgent*>(other.params.userData);
        const vec3 otherPosition = toVec3(other.npos);
        if (agent && agent->arrived_ && agent->hasPath_ &&
            flatDistance(agent->destination_, destination_) <= radius &&
            flatDistance(otherPosition, destination_) < ownDistance &&
            flatDistance(otherPosition, position) <= 2.0f * radius + kTouching) {
            return ownDistance <= stoppingDistance_ + groupReach();
        }
    }
    return false;
}

// How far from the destination the agents stopped at it may stand: about the radius of the disc
// they fill when packed. A group that strings out in a line (behind a doorway) is longer than this,
// so its tail walks round to the side rather than stopping in the way.
float NavigationAgent::groupReach() const {
    const float radius = world_->settings().agentRadius;
    int arrived = 0;
    for (const NavigationAgent* agent : world_->agents()) {
        arrived += agent != this && agent->arrived_ && agent->hasPath_ &&
                   flatDistance(agent->destination_, destination_) <= radius;
    }
    return 2.0f * radius * std::sqrt(static_cast<float>(arrived));
}

void NavigationAgent::watchProgress(const vec3& position, float dt) {
    pushSeconds_ = std::max(0.0f, pushSeconds_ - dt);
    const bool wantsToWalk = hasPath_ && !arrived_ && !stopped_ && !blockedBy_ && speed_ > 0.0f;
    if (!wantsToWalk || glm::distance(position, progressMark_) > kProgress) {
        progressMark_ = position;
        stuckSeconds_ = 0.0f;
        return;
    }
    stuckSeconds_ += dt;
    if (stuckSeconds_ >= kStuckSeconds) {
        pushSeconds_ = kPushSeconds;
        stuckSeconds_ = 0.0f;
    }
}

// The agent is a box of its radius and height, grown onto the blocker's box in the blocker's
// space; `from` and `to` are feet positions. False for a walk that starts inside: an agent the
// door closed on walks on out.
bool NavigationAgent::stepEnters(const NavigationBlocker& blocker, const vec3& from, const vec3& to) const {
    const NavigationSettings& settings = world_->settings();
    const vec3 middle(0.0f, settings.agentHeight * 0.5f, 0.0f);
    const vec3 agentHalf(settings.agentRadius, settings.agentHeight * 0.5f, settings.agentRadius);
    const Transform& t = blocker.transform();
    const vec3 grow = agentHalf / glm::max(glm::abs(t.lossyScale()), vec3(1e-6f));
    const vec3 min = blocker.center - blocker.size * 0.5f - grow;
    const vec3 max = blocker.center + blocker.size * 0.5f + grow;
    const vec3 a = t.inverseTransformPoint(from + middle);
    const vec3 b = t.inverseTransformPoint(to + middle);
    return !inBox(a, min, max) && segmentMeetsBox(a, b, min, max);
}

NavigationBlocker* NavigationAgent::blockerOnStep(const vec3& from, const vec3& to) const {
    if (from == to) {
        return nullptr;
    }
    for (NavigationBlocker* blocker : world_->blockers()) {
        if (isBlocking(blocker) && stepEnters(*blocker, from, to)) {
            return blocker;
        }
    }
    return nullptr;
}

// Whether the next stretch of the way the crowd steers it along (a radius and a step ahead,
// along its corners) enters the blocker: what a held agent would walk into if let go.
bool NavigationAgent::wayRunsInto(const NavigationBlocker& blocker, const vec3& position, const float* corners,
                                  int count) const {
    float ahead = world_->settings().agentRadius + speed_ * kLookAheadSeconds;
    vec3 from = position;
    for (int i = 0; i < count && ahead > 0.0f; ++i) {
        const vec3 corner = toVec3(&corners[i * 3]);
        const float length = glm::distance(from, corner);
        const vec3 to = length > ahead ? from + (corner - from) * (ahead / length) : corner;
        if (stepEnters(blocker, from, to)) {
            return true;
        }
        ahead -= length;
        from = corner;
    }
    return false;
}

// Judged every step from the few corners the crowd steers by: when they hold the path's end the
// distance along them is the distance left, and when they do not, the path is at least that long,
// which settles arrival unless the stopping distance is longer still. Only then, or when asked,
// is the whole walk worked out.
void NavigationAgent::updateRemainingDistance() {
    if (!hasPath_) {
        forgetRemainingDistance();
        return;
    }
    const dtCrowdAgent& agent = world_->crowd()->agent(crowdIndex_);
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID || agent.corridor.getPathCount() == 0) {
        return;  // still being planned: the last known distance stands
    }
    if (agent.ncorners == 0) {
        // The crowd drops corners within a hair of the agent: it stands at its path's end.
        remainingDistance_ = glm::distance(toVec3(agent.npos), toVec3(agent.corridor.getTarget()));
        remainingIsExact_ = true;
        return;
    }
    float along = 0.0f;
    vec3 from = toVec3(agent.npos);
    for (int i = 0; i < agent.ncorners; ++i) {
        const vec3 corner = toVec3(&agent.cornerVerts[i * 3]);
        along += glm::distance(from, corner);
        from = corner;
    }
    remainingDistance_ = along;
    remainingIsExact_ = (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!remainingIsExact_ && along <= stoppingDistance_ + kArrivalSlack) {
        remainingDistance();
    }
}

void NavigationAgent::forgetRemainingDistance() {
    remainingDistance_ = std::numeric_limits<float>::infinity();
    remainingIsExact_ = true;
}

float NavigationAgent::remainingDistance() const {
    if (remainingIsExact_ || crowdIndex_ < 0) {
        return remainingDistance_;
    }
    const dtCrowdAgent& agent = world_->crowd()->agent(crowdIndex_);
    const dtPathCorridor& corridor = agent.corridor;
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID || corridor.getPathCount() == 0) {
        return remainingDistance_;
    }
    float corners[kMostCorners * 3];
    unsigned char flags[kMostCorners];
    int count = 0;
    world_->query().findStraightPath(agent.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                     corners, flags, nullptr, &count, kMostCorners);
    float distance = 0.0f;
    vec3 from = toVec3(agent.npos);
    for (int i = 0; i < count; ++i) {
        const vec3 corner = toVec3(&corners[i * 3]);
        distance += glm::distance(from, corner);
        from = corner;
    }
    if (count == kMostCorners && !(flags[count - 1] & DT_STRAIGHTPATH_END)) {
        distance += glm::distance(from, toVec3(corridor.getTarget()));
    }
    remainingDistance_ = distance;
    remainingIsExact_ = true;
    return distance;
}

void NavigationAgent::faceMotion(float dt) {
    const vec3 v = velocity();
    if (v.x * v.x + v.z * v.z < 1e-6f) {
        return;
    }
    Transform& t = transform();
    const vec3 forward = t.forward();
    const float wanted = glm::degrees(std::atan2(v.x, v.z));
    const float facing = glm::degrees(std::atan2(forward.x, forward.z));
    float turn = std::remainder(wanted - facing, 360.0f);
    const float most = angularSpeed_ * dt;
    turn = std::clamp(turn, -most, most);
    if (turn != 0.0f) {
        t.setRotation(glm::angleAxis(glm::radians(turn), kUp) * t.rotation());
    }
}

}  // namespace lurk
