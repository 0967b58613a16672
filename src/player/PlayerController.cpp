#include "player/PlayerController.h"

#include "enemy/HidePlace.h"
#include "game/GameControll.h"
#include "world/Inventory.h"

namespace lurk {

void PlayerController::describe(Describe<PlayerController>& d) {
    d.field("gameControll", &PlayerController::gameControll)
        .field("inventory", &PlayerController::inventory)
        .field("mouseSensetivity", &PlayerController::mouseSensetivity)
        .field("cameraTransform", &PlayerController::cameraTransform)
        .field("cameraAnimation", &PlayerController::cameraAnimation)
        .field("cameraIdleAnimName", &PlayerController::cameraIdleAnimName)
        .field("clampXaxis", &PlayerController::clampXaxis)
        .field("clampYaxis", &PlayerController::clampYaxis);
}

}  // namespace lurk
