/*
 * Toggles a pause menu from two keys and offers its buttons for resuming, replaying and leaving.
 * The toggle and ResumeGame share isPaused and keep the menu, the level's sound object and the
 * time scale in step with it. NewPauseGame and NewResumeGame are a separate pair that touches only
 * volume and time scale.
 */
#include "game/PauseMenu.h"

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "player/InputNames.h"

namespace lurk {

void PauseMenu::describe(Describe<PauseMenu>& d) {
    d.field("pauseMenu", &PauseMenu::pauseMenu)
        .field("LevelSound", &PauseMenu::LevelSound)
        .method("ResumeGame", &PauseMenu::ResumeGame)
        .method("MainMenu", &PauseMenu::MainMenu)
        .method("replayLevel", &PauseMenu::replayLevel)
        .method("NewPauseGame", &PauseMenu::NewPauseGame)
        .method("NewResumeGame", &PauseMenu::NewResumeGame)
        .method("ShowAd", &PauseMenu::ShowAd);
}

void PauseMenu::onCreate() {
    audio().setMasterVolume(1.0f);
    // The time scale survives a scene change, so a replay chosen from the open menu arrives here
    // at 0 and would otherwise start frozen.
    time().setTimeScale(1.0f);
    input().setCursorLock(CursorLock::None);
    input().setCursorVisible(true);
}

void PauseMenu::onFrame() {
    // Each key toggles on its own: both in one frame leave the menu as it was.
    if (input().getKeyDown(inputs::PauseMenuKey)) toggle();
    if (input().getKeyDown(inputs::PauseMenuKeyAlt)) toggle();
}

// Closing goes through ResumeGame, so a key and the resume button leave exactly the same state.
void PauseMenu::toggle() {
    if (isPaused) {
        ResumeGame();
        return;
    }
    isPaused = true;
    if (pauseMenu) pauseMenu->setActive(true);
    time().setTimeScale(0.0f);
    if (LevelSound) LevelSound->setActive(false);
}

void PauseMenu::ResumeGame() {
    isPaused = false;
    if (LevelSound) LevelSound->setActive(true);
    if (pauseMenu) pauseMenu->setActive(false);
    time().setTimeScale(1.0f);
}

void PauseMenu::MainMenu() { scenes().load("GameStartScene"); }

void PauseMenu::replayLevel() { scenes().load(scene().buildIndex()); }

// isPaused stays as it is, so a pause key pressed after this opens the menu instead of resuming.
void PauseMenu::NewPauseGame() {
    audio().setMasterVolume(0.0f);
    time().setTimeScale(0.0f);
}

void PauseMenu::NewResumeGame() {
    audio().setMasterVolume(1.0f);
    time().setTimeScale(1.0f);
}

void PauseMenu::ShowAd() {
    audio().setMasterVolume(0.0f);
    time().setTimeScale(0.0f);
    log().write("ShowRestartAds");
    audio().setMasterVolume(1.0f);
    time().setTimeScale(1.0f);
}

}  // namespace lurk
