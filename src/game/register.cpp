/*
 * Adds this folder's component types to the caller's registry, each under a string equal to its
 * class name. The string is a separate literal, so renaming a class leaves its registered name
 * unchanged.
 */
#include "game/register.h"

#include "game/ApplicationManager.h"
#include "game/FocusSoundController.h"
#include "game/GameControll.h"
#include "game/LevelLoadFade.h"
#include "game/MainMenu.h"
#include "game/ObjectSaveID.h"
#include "game/PauseMenu.h"
#include "game/SaveGameManager.h"
#include "game/SceneLoader.h"
#include "game/SetVolume.h"
#include "game/mouseUnlock.h"

namespace lurk {

// A new component needs its header included above and its own line here.
void registerGameFolder(Registry& registry) {
    registry.add<GameControll>("GameControll");
    registry.add<MainMenu>("MainMenu");
    registry.add<PauseMenu>("PauseMenu");
    registry.add<SetVolume>("SetVolume");
    registry.add<FocusSoundController>("FocusSoundController");
    registry.add<mouseUnlock>("mouseUnlock");
    registry.add<ApplicationManager>("ApplicationManager");
    registry.add<SceneLoader>("SceneLoader");
    registry.add<LevelLoadFade>("LevelLoadFade");
    registry.add<SaveGameManager>("SaveGameManager");
    registry.add<ObjectSaveID>("ObjectSaveID");
}

}  // namespace lurk
