#pragma once
// Draws the stalking enemy to this object's position (a noise the player made).

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Enemy;

class EnemyCall : public Component {
public:
    static void describe(Describe<EnemyCall>& d);
    // The object tagged "Enemy": sought at creation, and again at a call while there is none (the
    // level keeps the enemy switched off until the player's first respawn).
    Ref<Enemy> enemy;

    void onCreate() override;
    void CallEnemy();

private:
    void findEnemy();
    bool toldNoEnemy_ = false;
};

}  // namespace lurk
