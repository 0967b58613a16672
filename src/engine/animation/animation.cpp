/*
 * Gives each listed clip player, then each listed animator, its turn through EngineSide, lending
 * them the same scratch pose.
 */
#include "engine/animation/animation.h"

#include "engine/core/engine_side.h"
#include "platform/animation.h"
#include "platform/animator.h"

namespace lurk {

void Animation::advance(double dt) {
    players_.advanceEach([&](ClipPlayer& player) { EngineSide::advance(player, dt, pose_); });
    animators_.advanceEach([&](Animator& animator) { EngineSide::advance(animator, dt, pose_, upperPose_); });
}

}  // namespace lurk
