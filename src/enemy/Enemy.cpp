#include "enemy/Enemy.h"

#include "enemy/HidePlace.h"
#include "player/PlayerController.h"

namespace lurk {

void Enemy::describe(Describe<Enemy>& d) {
    d.field("player", &Enemy::player)
        .field("seePlayer", &Enemy::seePlayer).method("RestartEnemyStats", &Enemy::RestartEnemyStats);
}

void Enemy::RestartEnemyStats() {
    stopAll();
    catchPlayerState = 0;
}

void Enemy::CallEnemy(const vec3& position) {
    if (seePlayer) return;
    lastSawPoint = position;
    searchState = 0;
}

void Enemy::SendHidePlace() {
    lastSawPoint = vec3(0.0f);
    playerHidePlace = player ? player->hidePlace : nullptr;
}

}  // namespace lurk
