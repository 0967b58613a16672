#pragma once
// Walks a body with a character mover along a list of way points, on its own level.

#include <vector>

#include "platform/component.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace lurk {

class WPWalk : public Component {
public:
    static void describe(Describe<WPWalk>& d);

    std::vector<Ref<Transform>> waypoint;  // content, in walking order
    float patrolSpeed = 3.0f;
    bool loop = true;
    float dampingLook = 6.0f;
    float pauseDuration = 0.0f;  // content
    float curTime = 0.0f;        // when the current wait began; 0: not waiting
    int currentWaypoint = 0;
    Ref<CharacterMover> character;  // the own mover (first frame)

    void onFirstFrame() override;
    void onFrame() override;

    void patrol();
};

}  // namespace lurk
