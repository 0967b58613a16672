#pragma once
// Advances every clip player and every animator that is on, once per frame, after the timed
// sequences: the players first, then the animators, each in the order they were switched on.

#include "engine/animation/advance_list.h"
#include "engine/animation/clip_pose.h"

namespace lurk {

class Animator;
class ClipPlayer;

class Animation {
public:
    void add(ClipPlayer& player) { players_.add(player); }
    void remove(ClipPlayer& player) { players_.remove(player); }
    void add(Animator& animator) { animators_.add(animator); }
    void remove(Animator& animator) { animators_.remove(animator); }
    void advance(double dt);

private:
    AdvanceList<ClipPlayer> players_;
    AdvanceList<Animator> animators_;
    // Each one's pose is worked out in these, kept between frames so a steady frame allocates
    // nothing; one advance is done with them before the next begins.
    ClipPose pose_;
    ClipPose upperPose_;
};

}  // namespace lurk
