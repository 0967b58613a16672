#include "engine/navigation/crowd.h"

#include <algorithm>
#include <vector>

namespace lurk {

namespace {

// Detour's adaptive sampling of velocities around the wanted one: sectors, rings and refinements.
// Each sample is tested against every neighbour and wall segment nearby, so the count drives the
// crowd's cost. High is Detour's own default.
struct Sampling {
    unsigned char divisions, rings, depth;
};
Sampling samplingOf(AvoidanceQuality quality) {
    switch (quality) {
        case AvoidanceQuality::Low: return {5, 2, 1};
        case AvoidanceQuality::Medium: return {5, 2, 2};
        case AvoidanceQuality::High:
        case AvoidanceQuality::None: break;
    }
    return {7, 2, 5};
}

// Carries what moves an agent from one crowd's slot to the same slot of another; what the crowd
// works out anew each step (neighbours, corners, walls near it) is left to the next step.
void carryOver(const dtCrowdAgent& from, int index, dtCrowd& to) {
    dtCrowdAgent& agent = *to.getEditableAgent(index);
    std::copy_n(from.vel, 3, agent.vel);
    std::copy_n(from.dvel, 3, agent.dvel);
    std::copy_n(from.nvel, 3, agent.nvel);
    agent.desiredSpeed = from.desiredSpeed;
    agent.topologyOptTime = from.topologyOptTime;
    switch (from.targetState) {
        case DT_CROWDAGENT_TARGET_NONE: break;
        case DT_CROWDAGENT_TARGET_VELOCITY: to.requestMoveVelocity(index, from.targetPos); break;
        case DT_CROWDAGENT_TARGET_VALID:
        case DT_CROWDAGENT_TARGET_FAILED:
            agent.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(),
                                       from.corridor.getPathCount());
            agent.targetState = from.targetState;
            agent.targetRef = from.targetRef;
            std::copy_n(from.targetPos, 3, agent.targetPos);
            agent.targetReplan = false;
            agent.targetReplanTime = from.targetReplanTime;
            agent.partial = from.partial;
            break;
        default:  // its path was still being planned by the old crowd's queue: planned anew
            to.requestMoveTarget(index, from.targetRef, from.targetPos);
    }
}

}  // namespace

unsigned char Crowd::updateFlags(AvoidanceQuality quality) {
    const unsigned char always = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                 DT_CROWD_SEPARATION;
    return quality == AvoidanceQuality::None ? always : always | DT_CROWD_OBSTACLE_AVOIDANCE;
}

Crowd::Crowd(dtNavMesh& mesh, float agentRadius, AvoidanceQuality quality, int capacity)
    : mesh_(mesh), agentRadius_(agentRadius), quality_(quality), capacity_(capacity), crowd_(make(capacity)) {}

CrowdPtr Crowd::make(int capacity) const {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, agentRadius_, &mesh_)) {
        return nullptr;
    }
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
    const Sampling sampling = samplingOf(quality_);
    params.adaptiveDivs = sampling.divisions;
    params.adaptiveRings = sampling.rings;
    params.adaptiveDepth = sampling.depth;
    crowd->setObstacleAvoidanceParams(0, &params);
    return crowd;
}

int Crowd::add(const vec3& position, const dtCrowdAgentParams& params) {
    const int index = crowd_->addAgent(&position.x, &params);
    if (index >= 0 || !grow()) {
        return index;
    }
    return crowd_->addAgent(&position.x, &params);
}

bool Crowd::grow() {
    if (capacity_ > (1 << 29)) {
        return false;
    }
    CrowdPtr larger = make(capacity_ * 2);
    if (!larger) {
        return false;
    }
    // Detour takes the first free slot, so adding in slot order keeps every index; a free slot
    // is held by a stand-in until all are placed.
    std::vector<int> standIns;
    dtCrowdAgentParams standIn{};
    standIn.radius = agentRadius_;
    standIn.height = agentRadius_;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < capacity_; ++i) {
        const dtCrowdAgent& from = *crowd_->getAgent(i);
        const int index = larger->addAgent(from.active ? from.npos : origin, from.active ? &from.params : &standIn);
        if (index != i) {
            return false;  // cannot happen in a fresh crowd; the old one stays in use
        }
        if (from.active) {
            carryOver(from, i, *larger);
        } else {
            standIns.push_back(i);
        }
    }
    for (int i : standIns) {
        larger->removeAgent(i);
    }
    crowd_ = std::move(larger);
    capacity_ *= 2;
    return true;
}

}  // namespace lurk
