#pragma once
// The horror game's main menu: start a new game or continue the saved one, the volume and
// look-sensitivity settings, quit.

#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lurk {

class MainMenu : public Component {
public:
    static void describe(Describe<MainMenu>& d);

    std::string levelSceneName;    // content: the level a new game starts
    Ref<Button> continueButton;    // content
    Ref<Slider> volumeSlider;      // content, 0..1
    Ref<Slider> sensitivitySlider; // content

    void onCreate() override;

    void RestoreSettings();  // the creation step: settings back, continue enabled when saved
    void StartGame(int state);  // 0 a new game, 1 continue; others nothing
    void PlayGameStart();
    void ShowAd();
    void PauseGame();
    void ResumeGame();
    void Configure();
    void BackButton();
    void QuitGame();

private:
    // "HasSaveGame" decides; with none stored, whether the save file would load.
    bool canContinue() const;
    Sequence startSequence(int loadGame);
};

}  // namespace lurk
