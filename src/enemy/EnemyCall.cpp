/*
 * Passes this object's position to the enemy each time CallEnemy runs; the reference is looked up
 * by tag and kept once found.
 */
#include "enemy/EnemyCall.h"

#include "enemy/Enemy.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace lurk {

void EnemyCall::describe(Describe<EnemyCall>& d) { d.method("CallEnemy", &EnemyCall::CallEnemy); }

void EnemyCall::onCreate() { findEnemy(); }

void EnemyCall::CallEnemy() {
    if (!enemy) findEnemy();
    if (enemy) {
        enemy->CallEnemy(transform().position());
    } else if (!toldNoEnemy_) {
        // The flag lasts as long as the component, so repeated calls without an enemy log one
        // line.
        toldNoEnemy_ = true;
        log().write("EnemyCall on " + transform().path() +
                    ": no enemy to call (no active object tagged \"Enemy\" with an Enemy)");
    }
}

void EnemyCall::findEnemy() {
    if (SceneObject* tagged = scene().findWithTag("Enemy")) enemy = tagged->getComponent<Enemy>();
}

}  // namespace lurk
