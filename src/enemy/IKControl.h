#pragma once
// On the enemy: while it kills the player in a hide place, its head, eyes and body look at him.

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class IKControl : public Component {
public:
    static void describe(Describe<IKControl>& d);

    Ref<Animator> animator;  // the own animator (first frame)
    bool ikActive = false;   // set and cleared by the enemy
    Ref<Transform> lookObj;  // the player's transform (first frame, from the own Enemy)

    void onFirstFrame() override;
    void onAnimatorIk(int layer) override;
};

}  // namespace lurk
