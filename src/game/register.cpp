#include "game/register.h"

#include "game/GameControll.h"

namespace lurk {

void registerGameFolder(Registry& registry) { registry.add<GameControll>("GameControll"); }

}  // namespace lurk
