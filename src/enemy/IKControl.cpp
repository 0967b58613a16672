/*
 * Aims the animator's look-at at the player while `ikActive` is set. Weights and target are given
 * again at each hook, because the animator clears the weights before every pass.
 */
#include "enemy/IKControl.h"

#include "enemy/Enemy.h"
#include "platform/scene.h"
#include "player/PlayerController.h"

namespace lurk {

void IKControl::describe(Describe<IKControl>&) {}

void IKControl::onFirstFrame() {
    animator = object().getComponent<Animator>();
    if (auto* enemy = object().getComponent<Enemy>(); enemy && enemy->player) lookObj = &enemy->player->transform();
}

void IKControl::onAnimatorIk(int) {
    if (!ikActive || !lookObj || !animator) return;
    animator->setLookAtWeight(1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    animator->setLookAtPosition(lookObj->position());
}

}  // namespace lurk
