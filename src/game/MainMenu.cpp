/*
 * Restores the settings when the menu is created, then reacts to its buttons. The sliders hold
 * what the player is editing, the preferences hold what has been applied, and the methods copy
 * between the two. Starting a game stores the level name and the new-or-continue choice in the
 * preferences before the loading scene is opened, since the load call carries neither.
 */
#include "game/MainMenu.h"

#include "game/PreferenceKeys.h"
#include "game/SaveGameManager.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace lurk {

namespace {
constexpr double kStartDelay = 2.0;  // seconds of game time before the loading scene
}

void MainMenu::describe(Describe<MainMenu>& d) {
    d.field("levelSceneName", &MainMenu::levelSceneName)
        .field("continueButton", &MainMenu::continueButton)
        .field("volumeSlider", &MainMenu::volumeSlider)
        .field("sensitivitySlider", &MainMenu::sensitivitySlider)
        .method("RestoreSettings", &MainMenu::RestoreSettings)
        .method("StartGame", &MainMenu::StartGame)
        .method("PlayGameStart", &MainMenu::PlayGameStart)
        .method("ShowAd", &MainMenu::ShowAd)
        .method("PauseGame", &MainMenu::PauseGame)
        .method("ResumeGame", &MainMenu::ResumeGame)
        .method("Configure", &MainMenu::Configure)
        .method("BackButton", &MainMenu::BackButton)
        .method("QuitGame", &MainMenu::QuitGame);
}

void MainMenu::onCreate() { RestoreSettings(); }

void MainMenu::RestoreSettings() {
    audio().setMasterVolume(1.0f);
    time().setTimeScale(1.0f);
    // The button starts disabled and is enabled at the end only if there is a game to continue.
    if (continueButton) continueButton->interactable = false;

    // Each setting is stored back as the slider holds it, so a stored value outside the
    // slider's range comes back clamped.
    float sensitivity = keys::Sensitivity.fallback;
    // The slider is always given a value to show, but its own reading is used only when a setting
    // was stored. Otherwise the plain default is written, even if the slider's range would have
    // changed it. For a range of 0 to 1, a stored volume of 1.4 comes back and is saved as 1.
    if (sensitivitySlider) {
        sensitivitySlider->setValue(has(prefs(), keys::Sensitivity) ? read(prefs(), keys::Sensitivity)
                                                                     : keys::Sensitivity.fallback);
        if (has(prefs(), keys::Sensitivity)) sensitivity = sensitivitySlider->value();
    }
    write(prefs(), keys::Sensitivity, sensitivity);

    float volume = keys::VolumeWhenUnset;
    if (volumeSlider) {
        volumeSlider->setValue(has(prefs(), keys::Volume) ? read(prefs(), keys::Volume) : keys::VolumeWhenUnset);
        if (has(prefs(), keys::Volume)) volume = volumeSlider->value();
    }
    write(prefs(), keys::Volume, volume);

    if (continueButton && canContinue()) continueButton->interactable = true;
}

// A stored flag is final: 0 refuses even if a save file exists, because a finished game stores 0.
bool MainMenu::canContinue() const {
    if (has(prefs(), keys::HasSaveGame)) return read(prefs(), keys::HasSaveGame) == 1;
    // No word either way: the preferences were lost (a damaged file is set aside and the store
    // starts empty) or never held it. A save file that loads still offers its game.
    return SaveGameManager::offersAGame(SaveGameManager::pathIn(app().dataDirectory()));
}

void MainMenu::StartGame(int state) {
    if (state == 0 || state == 1) start(startSequence(state));
}

Sequence MainMenu::startSequence(int loadGame) {
    // The delay runs on game time, so it makes no progress while PauseGame holds the time scale at
    // 0.
    co_await seconds(kStartDelay);
    write(prefs(), keys::SceneName, levelSceneName);
    write(prefs(), keys::LoadGame, loadGame);
    scenes().load("LoadScene");
}

// Mutes and freezes the menu around the ad request, then restores both through ResumeGame. It does
// not start a level; StartGame does that.
void MainMenu::PlayGameStart() {
    audio().setMasterVolume(0.0f);
    time().setTimeScale(0.0f);
    ShowAd();
    log().write("ShowAds");
    ResumeGame();
}

void MainMenu::ShowAd() { ads().showInterstitial(); }

void MainMenu::PauseGame() {
    audio().setMasterVolume(0.0f);
    time().setTimeScale(0.0f);
}

// Undoes PauseGame. The stored volume takes precedence, and the slider's value is used only when
// nothing is stored. With neither, the volume stays as it was, but the clock runs again in every
// case.
void MainMenu::ResumeGame() {
    if (volumeSlider) volumeSlider->setValue(read(prefs(), keys::Volume));
    if (has(prefs(), keys::Volume)) {
        audio().setMasterVolume(read(prefs(), keys::Volume));
    } else if (volumeSlider) {
        audio().setMasterVolume(volumeSlider->value());
    }
    time().setTimeScale(1.0f);
}

// Applies the edited settings: the sliders are stored first, then the volume in use and the
// sensitivity slider are set from the store. A missing slider leaves its stored setting unchanged.
void MainMenu::Configure() {
    if (volumeSlider) write(prefs(), keys::Volume, volumeSlider->value());
    if (sensitivitySlider) write(prefs(), keys::Sensitivity, sensitivitySlider->value());
    audio().setMasterVolume(read(prefs(), keys::Volume));
    if (sensitivitySlider) sensitivitySlider->setValue(read(prefs(), keys::Sensitivity));
}

void MainMenu::BackButton() {
    audio().setMasterVolume(read(prefs(), keys::Volume));
    if (sensitivitySlider) sensitivitySlider->setValue(read(prefs(), keys::Sensitivity));  // an unapplied change is dropped
    if (volumeSlider) write(prefs(), keys::Volume, volumeSlider->value());
    if (sensitivitySlider) write(prefs(), keys::Sensitivity, sensitivitySlider->value());
}

void MainMenu::QuitGame() { app().quit(); }

}  // namespace lurk
