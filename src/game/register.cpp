#include "game/register.h"

#include "game/GameControll.h"
#include "game/LevelLoadFade.h"
#include "game/SceneLoader.h"

namespace lurk {

void registerGameFolder(Registry& registry) {
    registry.add<GameControll>("GameControll");
    registry.add<LevelLoadFade>("LevelLoadFade");
    registry.add<SceneLoader>("SceneLoader");
}

}  // namespace lurk
