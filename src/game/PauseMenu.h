#pragma once
// The keyboard pause menu of levels without a game controller: Escape or Tab toggles it.

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class PauseMenu : public Component {
public:
    static void describe(Describe<PauseMenu>& d);

    Ref<SceneObject> pauseMenu;   // content: the pause panel
    bool isPaused = false;
    Ref<SceneObject> LevelSound;  // content: what plays the level's sound

    void onCreate() override;
    void onFrame() override;

    void ResumeGame();
    void MainMenu();
    void replayLevel();
    void NewPauseGame();
    void NewResumeGame();
    void ShowAd();

private:
    void toggle();
};

}  // namespace lurk
