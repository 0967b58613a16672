#pragma once
// Draws the stalking enemy to this object's position (a noise the player made).

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Enemy;

class EnemyCall : public Component {
public:
    static void describe(Describe<EnemyCall>& d);
    Ref<Enemy> enemy;  // the object tagged "Enemy", found at creation

    void onCreate() override;
    void CallEnemy();
};

}  // namespace lurk
