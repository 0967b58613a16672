#include "enemy/register.h"

#include "enemy/Enemy.h"
#include "enemy/EnemyCall.h"
#include "enemy/HidePlace.h"
#include "enemy/IKControl.h"

namespace lurk {

void registerEnemyFolder(Registry& registry) {
    registry.add<Enemy>("Enemy");
    registry.add<HidePlace>("HidePlace");
    registry.add<EnemyCall>("EnemyCall");
    registry.add<IKControl>("IKControl");
}

}  // namespace lurk
