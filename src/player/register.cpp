/*
 * Adds the player components to a registry under the type names given here. PlayerLevel is
 * abstract and cannot be created itself, so it has no entry.
 */
#include "player/register.h"

#include "player/HidePlace.h"
#include "player/Interact.h"
#include "player/InteractCallEvent.h"
#include "player/JoystickControll.h"
#include "player/PlayerController.h"

namespace lurk {

void registerPlayerFolder(Registry& registry) {
    registry.add<PlayerController>("PlayerController");
    registry.add<HidePlace>("HidePlace");
    registry.add<JoystickControll>("JoystickControll");
    registry.add<Interact>("Interact");
    registry.add<InteractCallEvent>("InteractCallEvent");
}

}  // namespace lurk
