#include "enemy/EnemyCall.h"

#include "enemy/Enemy.h"
#include "platform/scene.h"

namespace lurk {

void EnemyCall::describe(Describe<EnemyCall>& d) { d.method("CallEnemy", &EnemyCall::CallEnemy); }

void EnemyCall::onCreate() {
    if (SceneObject* tagged = scene().findWithTag("Enemy")) enemy = tagged->getComponent<Enemy>();
}

void EnemyCall::CallEnemy() {
    if (enemy) enemy->CallEnemy(transform().position());
}

}  // namespace lurk
