#include "player/register.h"

#include "player/JoystickControll.h"
#include "player/PlayerController.h"

namespace lurk {

void registerPlayerFolder(Registry& registry) {
    registry.add<PlayerController>("PlayerController");
    registry.add<JoystickControll>("JoystickControll");
}

}  // namespace lurk
