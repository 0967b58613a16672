#pragma once
// The scene's agents in one DetourCrowd, without its fixed capacity: a full crowd is made anew
// with twice the room and every agent carried over into the same slot with its velocity, path
// and target, so agents keep their indices and walk on as if nothing happened.

#include "engine/navigation/recast_handles.h"
#include "platform/navigation.h"

namespace lurk {

class Crowd {
public:
    // An empty crowd on `mesh` for agents of `agentRadius`, steering with `quality`. Check
    // isReady(): false when out of memory.
    Crowd(dtNavMesh& mesh, float agentRadius, AvoidanceQuality quality, int capacity = kFirstCapacity);

    bool isReady() const { return crowd_ != nullptr; }
    int capacity() const { return capacity_; }

    // The new agent's index, or -1 only when memory runs out.
    int add(const vec3& position, const dtCrowdAgentParams& params);
    void remove(int index) { crowd_->removeAgent(index); }
    const dtCrowdAgent& agent(int index) const { return *crowd_->getAgent(index); }
    void setParameters(int index, const dtCrowdAgentParams& params) { crowd_->updateAgentParameters(index, &params); }
    void requestMoveTarget(int index, dtPolyRef polygon, const vec3& target) {
        crowd_->requestMoveTarget(index, polygon, &target.x);
    }
    void update(float dt) { crowd_->update(dt, nullptr); }

    // The steering flags every agent takes for this quality.
    static unsigned char updateFlags(AvoidanceQuality quality);

    static constexpr int kFirstCapacity = 64;

private:
    CrowdPtr make(int capacity) const;
    bool grow();

    dtNavMesh& mesh_;
    float agentRadius_;
    AvoidanceQuality quality_;
    int capacity_ = 0;
    CrowdPtr crowd_;
};

}  // namespace lurk
