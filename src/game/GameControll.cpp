/*
 * Runs a level as a chain of timed sequences around Respawn. The first frame locks the player and
 * starts WaitRestart, which ends in Respawn. A death comes in through ScreenFade and passes
 * through WaitKillAnim and WaitFadeAnim to either WaitNextRestart or GameOver. After a lost life
 * the chain stops at GameNextLife, and play goes on only when Respawn is called again. Time scale,
 * master volume and cursor are global states that several methods set, and the preferences carry
 * settings and the saved-game flag from scene to scene.
 */
#include "game/GameControll.h"

#include "enemy/Enemy.h"
#include "game/PreferenceKeys.h"
#include "platform/ads.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "player/InputNames.h"
#include "player/PlayerController.h"
#include "world/Inventory.h"

namespace lurk {

void GameControll::describe(Describe<GameControll>& d) {
    d.field("lifeCount", &GameControll::lifeCount)
        .field("player", &GameControll::player)
        .field("inventory", &GameControll::inventory)
        .field("enemy", &GameControll::enemy)
        .field("playerSpawnPoint", &GameControll::playerSpawnPoint)
        .field("enemySpawnPoint", &GameControll::enemySpawnPoint)
        .field("dangerAmbient", &GameControll::dangerAmbient)
        .field("hideCursor", &GameControll::hideCursor)
        .field("fadeScreen", &GameControll::fadeScreen)
        .field("bloodScreen", &GameControll::bloodScreen)
        .field("lifesCountScreen", &GameControll::lifesCountScreen)
        .field("bloodPulsingAnimName", &GameControll::bloodPulsingAnimName)
        .field("bloodFadeAnimName", &GameControll::bloodFadeAnimName)
        .field("fadeOutAnimName", &GameControll::fadeOutAnimName)
        .field("fadeInAnimName", &GameControll::fadeInAnimName)
        .field("gameControllPanel", &GameControll::gameControllPanel)
        .field("pausePanel", &GameControll::pausePanel)
        .field("gameOverPanel", &GameControll::gameOverPanel)
        .field("gameWinPanel", &GameControll::gameWinPanel)
        .field("gameNextLifePanel", &GameControll::gameNextLifePanel)
        .field("volumeSlider", &GameControll::volumeSlider)
        .field("sensitivitySlider", &GameControll::sensitivitySlider)
        .method("PauseGame", &GameControll::PauseGame)
        .method("GameOver", &GameControll::GameOver)
        .method("GameWin", &GameControll::GameWin)
        .method("MainMenuExit", &GameControll::MainMenuExit)
        .method("Respawn", &GameControll::Respawn)
        .method("ScreenFade", &GameControll::ScreenFade)
        .method("ScreenBlood", &GameControll::ScreenBlood)
        .method("GameNextLife", &GameControll::GameNextLife)
        .method("CursorTrue", &GameControll::CursorTrue)
        .method("CursorFalse", &GameControll::CursorFalse)
        .method("ConfigureApply", &GameControll::ConfigureApply)
        .method("NewPauseGame", &GameControll::NewPauseGame)
        .method("NewResumeGame", &GameControll::NewResumeGame)
        .method("ShowAd", &GameControll::ShowAd);
}

void GameControll::onCreate() {
    // ShowAd ends by applying the stored volume and a running clock. The full volume set after it
    // therefore lasts until onFirstFrame applies the player's setting.
    ShowAd();
    audio().setMasterVolume(1.0f);
    time().setTimeScale(1.0f);
    CursorTrue();
}

void GameControll::onFirstFrame() {
    // onCreate left the cursor visible and free; only a level with hideCursor set captures it
    // here.
    if (hideCursor) CursorFalse();
    time().setTimeScale(1.0f);
    if (player) player->locked = true;  // no look or movement until the first respawn
    if (enemy) enemy->object().setActive(false);
    setShown(pausePanel, false);
    if (fadeScreen) fadeScreen->play("Fade");
    if (lifesCountScreen) {
        lifesCountScreen->object().setActive(true);
        showLifeCount();
    }
    // The sequence waits three seconds before it respawns, so the volume and sensitivity below are
    // in place before the player is unlocked.
    start(WaitRestart());

    // A level started with nothing stored runs at full volume and stores nothing.
    const float volume = has(prefs(), keys::Volume) ? read(prefs(), keys::Volume) : keys::VolumeWhenUnset;
    audio().setMasterVolume(volume);
    if (volumeSlider) volumeSlider->setValue(volume);
    const float sensitivity = read(prefs(), keys::Sensitivity);
    if (player) player->mouseSensetivity = sensitivity;
    if (sensitivitySlider) sensitivitySlider->setValue(sensitivity);
}

void GameControll::onFrame() {
    if (dangerAmbient && enemy) {
        const float volume = dangerAmbient->volume();
        // Steps scale with frame time, so the ramp takes equally long at any frame rate. With a
        // frame of 0.02 s, a seen player adds 0.01 to the volume and an unseen one takes off
        // 0.0025. Stepping stops once the volume read back has reached its end.
        if (enemy->seePlayer && volume < 1.0f) {
            dangerAmbient->setVolume(volume + 0.5f * time().frameTime());  // silent to full in 2 s
        } else if (!enemy->seePlayer && volume > 0.0f) {
            dangerAmbient->setVolume(volume - 0.125f * time().frameTime());  // full to silent in 8 s
        }
    }
    if (input().getButtonDown(inputs::Pause) && !endPanelUp()) PauseGame();
}

void GameControll::onApplicationFocus(bool focused) {
    // PauseGame is a toggle, so the test of pause is essential: without it, losing focus in the
    // pause menu would resume the game. A running death sequence is left alone as well.
    if (!focused && !pause && !dying_ && !endPanelUp()) PauseGame();
}

// Flips the state on each call: the first shows the panel, stops the clock and frees the cursor,
// the next undoes all three. Callers that want one particular state must check pause first.
void GameControll::PauseGame() {
    pause = !pause;
    setShown(pausePanel, pause);
    time().setTimeScale(pause ? 0.0f : 1.0f);
    input().setCursorVisible(pause);
    input().setCursorLock(pause ? CursorLock::None : CursorLock::Locked);
}

void GameControll::GameOver() {
    log().trace("enemy", time().sinceLevelLoad(), "game over");
    // Zero is stored rather than the key left unset, because the main menu trusts a stored value
    // and looks at the save file only when there is none.
    write(prefs(), keys::HasSaveGame, 0);
    setShown(gameOverPanel, true);
}

void GameControll::GameWin() {
    setShown(gameControllPanel, false);
    setShown(gameWinPanel, true);
    if (player) player->object().setActive(false);
    if (enemy) enemy->object().setActive(false);
    write(prefs(), keys::HasSaveGame, 0);
    log().trace("enemy", time().sinceLevelLoad(), "the player won");
}

void GameControll::MainMenuExit(int saveGame) {
    // Any value but 0 and 1 is ignored completely: nothing is stored and the level stays loaded.
    if (saveGame != 0 && saveGame != 1) return;
    write(prefs(), keys::HasSaveGame, saveGame);
    audio().setMasterVolume(read(prefs(), keys::Volume));
    if (volumeSlider) {
        write(prefs(), keys::Volume, volumeSlider->value());
        volumeSlider->setValue(read(prefs(), keys::Volume));
    }
    // The load call names only the loading scene, so the destination travels in the preferences
    // and must be stored before the load.
    write(prefs(), keys::SceneName, "MainMenu");
    scenes().load("LoadScene");
}

// Puts the level back to the start of a life. Both bodies are moved to their spawn points before
// the player's locks are released, so he cannot act from the place where he died. A missing spawn
// point leaves that body where it is.
void GameControll::Respawn() {
    log().trace("enemy", time().sinceLevelLoad(), "respawn");
    // The enemy was switched off by onFirstFrame or GameNextLife and comes back only here.
    if (enemy) enemy->object().setActive(true);
    if (player) {
        // A life may have ended in a hiding place, so its look limits and the reference to the
        // place are cleared.
        player->clampXaxis = {-90.0f, 90.0f};
        player->clampByY = false;
        player->hidePlace = nullptr;
        if (playerSpawnPoint) {
            player->transform().setPositionAndRotation(playerSpawnPoint->position(), playerSpawnPoint->rotation());
        }
    }
    if (enemy && enemySpawnPoint) {
        enemy->transform().setPositionAndRotation(enemySpawnPoint->position(), enemySpawnPoint->rotation());
    }
    if (player) {
        player->locked = false;
        player->lockedMovement = false;
        // This is the identity rotation: any tilt left on the camera is dropped and it lines up
        // with its parent again.
        if (player->cameraTransform) player->cameraTransform->setLocalRotation(quat(1, 0, 0, 0));
        if (player->cameraAnimation) player->cameraAnimation->play(player->cameraIdleAnimName);
    }
    if (enemy) enemy->RestartEnemyStats();
    // From here on, losing focus may pause the game again.
    dying_ = false;
    setShown(gameControllPanel, true);
    ScreenFade(Fade::Reveal);
}

// Besides the two plain fades, this is the entry to a death. Both death states only set dying_ and
// start the sequence, then return at once. They differ in how long the kill is shown before the
// screen goes black. Each such call starts its own chain, which costs a life or ends the game, so
// send one per death. Other values do nothing.
void GameControll::ScreenFade(int state) {
    switch (state) {
        case Fade::Reveal:
            if (fadeScreen) fadeScreen->play(fadeOutAnimName);
            break;
        case Fade::ToBlack:
            if (fadeScreen) fadeScreen->play(fadeInAnimName);
            break;
        case Fade::DeathAfterOpenCatch:
            dying_ = true;
            log().trace("enemy", time().sinceLevelLoad(), "death sequence (3 s)");
            start(WaitKillAnim(3.0f));
            break;
        case Fade::DeathInHidePlace:
            dying_ = true;
            log().trace("enemy", time().sinceLevelLoad(), "death sequence (4 s)");
            start(WaitKillAnim(4.0f));
            break;
        default: break;
    }
}

void GameControll::ScreenBlood(int state) {
    if (!bloodScreen) return;
    if (state == Blood::Pulse) bloodScreen->play(bloodPulsingAnimName);
    if (state == Blood::FadeAway) bloodScreen->play(bloodFadeAnimName);
}

Inventory* GameControll::playerInventory() const { return inventory.get(); }

void GameControll::playerHides() {
    // The enemy learns of the hiding place only if it sees the player at that moment; hiding
    // unseen tells it nothing.
    if (enemy && enemy->seePlayer) enemy->SendHidePlace();
}

// Waits for the player's choice between lives: the cursor is freed for the panel and the enemy
// stays off until Respawn. Storing 1 lets the main menu offer to continue.
void GameControll::GameNextLife() {
    CursorTrue();
    setShown(gameControllPanel, false);
    setShown(gameNextLifePanel, true);
    if (enemy) enemy->object().setActive(false);
    write(prefs(), keys::HasSaveGame, 1);
}

void GameControll::CursorTrue() {
    input().setCursorVisible(true);
    input().setCursorLock(CursorLock::None);
}

void GameControll::CursorFalse() {
    input().setCursorVisible(false);
    input().setCursorLock(CursorLock::Locked);
}

// Stores first and applies from the store, so the running game matches what later scenes will
// read. Where a slider is missing, the value stored earlier is applied instead.
void GameControll::ConfigureApply() {
    if (volumeSlider) write(prefs(), keys::Volume, volumeSlider->value());
    if (sensitivitySlider) write(prefs(), keys::Sensitivity, sensitivitySlider->value());
    audio().setMasterVolume(read(prefs(), keys::Volume));
    if (player) player->mouseSensetivity = read(prefs(), keys::Sensitivity);
}

// Unlike PauseGame, this leaves the pause flag, the panel and the cursor alone; it only mutes and
// stops the clock. Its counterpart is NewResumeGame.
void GameControll::NewPauseGame() {
    audio().setMasterVolume(0.0f);
    time().setTimeScale(0.0f);
}

void GameControll::NewResumeGame() {
    audio().setMasterVolume(read(prefs(), keys::Volume));
    if (volumeSlider) volumeSlider->setValue(read(prefs(), keys::Volume));
    time().setTimeScale(1.0f);
}

// The level is muted and frozen before the request, and resumed as soon as the call returns.
void GameControll::ShowAd() {
    audio().setMasterVolume(0.0f);
    time().setTimeScale(0.0f);
    ads().showInterstitial();
    log().write("ShowContAds");
    NewResumeGame();
}

Sequence GameControll::WaitRestart() {
    co_await seconds(3.0);
    if (lifesCountScreen) lifesCountScreen->object().setActive(false);
    Respawn();
}

// Holds the view for the length of the kill, then starts the fade to black and hands over to a new
// sequence that waits for that clip.
Sequence GameControll::WaitKillAnim(float killTime) {
    co_await seconds(killTime);
    if (fadeScreen) fadeScreen->play(fadeInAnimName);
    start(WaitFadeAnim(fadeInAnimName));
}

// The name is taken by value so that the sequence keeps its own copy across the wait; a reference
// could outlive the caller's string.
Sequence GameControll::WaitFadeAnim(std::string name) {
    // Without a fade screen there is no clip to wait for, and the sequence goes on after zero
    // seconds.
    co_await seconds(fadeScreen ? fadeScreen->clipLength(name) : 0.0f);
    // The count includes the life just lost, so at least 2 means another one remains. Starting
    // from 3, the first two deaths lead to the next life (3 to 2, 2 to 1), and the third finds 1
    // and ends the game without lowering it.
    if (lifeCount >= 2) {
        if (lifesCountScreen) lifesCountScreen->object().setActive(true);
        start(WaitNextRestart());
    } else {
        GameOver();
    }
}

Sequence GameControll::WaitNextRestart() {
    co_await seconds(3.0);  // the lives screen shows the count before the loss
    if (lifesCountScreen) lifesCountScreen->object().setActive(false);
    lifeCount -= 1;
    log().trace("enemy", time().sinceLevelLoad(), "lives: " + std::to_string(lifeCount));
    // The screen is already hidden, so the new number is first seen the next time it is shown;
    // WaitFadeAnim activates it without refreshing the text.
    if (lifesCountScreen) showLifeCount();
    GameNextLife();
}

// The caller must have checked lifesCountScreen, which is used here without a test. A screen with
// no children, or whose first child has no Text, plays its clip but shows no number.
void GameControll::showLifeCount() {
    lifesCountScreen->play("LifesCount");
    Transform& screen = lifesCountScreen->transform();
    if (screen.childCount() == 0) return;
    if (auto* text = screen.child(0).object().getComponent<Text>()) text->text = std::to_string(lifeCount);
}

bool GameControll::endPanelUp() const {
    for (const Ref<SceneObject>& panel : {gameNextLifePanel, gameOverPanel, gameWinPanel}) {
        if (panel && panel->activeSelf()) return true;
    }
    return false;
}

// Panels are optional in content: an unset reference is skipped, which lets callers switch panels
// without testing each one.
void GameControll::setShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace lurk
