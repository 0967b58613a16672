/*
 * Adds enemy component types to the given registry. Each name is a string separate from the type,
 * so renaming a class does not change it.
 */
#include "enemy/register.h"

#include "enemy/CollideEvent.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyCall.h"
#include "enemy/EnemySpawner.h"
#include "enemy/IKControl.h"
#include "enemy/WPWalk.h"

namespace lurk {

void registerEnemyFolder(Registry& registry) {
    registry.add<Enemy>("Enemy");
    registry.add<EnemyCall>("EnemyCall");
    registry.add<CollideEvent>("CollideEvent");
    registry.add<IKControl>("IKControl");
    registry.add<EnemySpawner>("EnemySpawner");
    registry.add<WPWalk>("WPWalk");
}

}  // namespace lurk
