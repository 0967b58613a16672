#include "enemy/register.h"

#include "enemy/Enemy.h"
#include "enemy/HidePlace.h"

namespace lurk {

void registerEnemyFolder(Registry& registry) {
    registry.add<Enemy>("Enemy");
    registry.add<HidePlace>("HidePlace");
}

}  // namespace lurk
