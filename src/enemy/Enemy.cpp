#include "enemy/Enemy.h"

namespace lurk {

void Enemy::describe(Describe<Enemy>& d) {
    d.field("seePlayer", &Enemy::seePlayer).method("RestartEnemyStats", &Enemy::RestartEnemyStats);
}

void Enemy::RestartEnemyStats() {
    stopAll();
    catchPlayerState = 0;
}

}  // namespace lurk
