#pragma once
// The one game controller of a horror level: the intro behind the fade and the lives screen, the
// respawn at the spawn points, the death sequence to the next life or game over, the win, pause,
// the volume and sensitivity settings, the danger ambience, and the way back to the main menu.
// It is the PlayerLevel the player's body calls for its screens, its dropped item and its hiding.

#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "player/PlayerLevel.h"

namespace lurk {

class Enemy;
class Inventory;
class PlayerController;

class GameControll : public PlayerLevel {
public:
    static void describe(Describe<GameControll>& d);

    int lifeCount = 0;                    // lives left, counting this one (content; the save file overrides it)
    Ref<PlayerController> player;         // content
    Ref<Inventory> inventory;             // content
    Ref<Enemy> enemy;                     // content
    Ref<Transform> playerSpawnPoint;      // content
    Ref<Transform> enemySpawnPoint;       // content
    Ref<AudioSource> dangerAmbient;       // content: looping; ramped each frame
    bool pause = false;
    bool hideCursor = false;              // content
    Ref<ClipPlayer> fadeScreen;           // content
    Ref<ClipPlayer> bloodScreen;          // content
    Ref<ClipPlayer> lifesCountScreen;     // content: its first child shows lifeCount
    std::string bloodPulsingAnimName;     // content
    std::string bloodFadeAnimName;        // content
    std::string fadeOutAnimName;          // content: the black fades away
    std::string fadeInAnimName;           // content: fade to black
    Ref<SceneObject> gameControllPanel;   // content
    Ref<SceneObject> pausePanel;          // content
    Ref<SceneObject> gameOverPanel;       // content
    Ref<SceneObject> gameWinPanel;        // content
    Ref<SceneObject> gameNextLifePanel;   // content
    Ref<Slider> volumeSlider;             // content
    Ref<Slider> sensitivitySlider;        // content

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    // Losing the window's focus while playing pauses; regaining it leaves the pause menu up.
    void onApplicationFocus(bool focused) override;

    void PauseGame();
    void GameOver();
    void GameWin();
    void MainMenuExit(int saveGame);
    void Respawn();
    void ScreenFade(int state) override;
    void ScreenBlood(int state) override;
    void GameNextLife();
    void CursorTrue();
    void CursorFalse();
    void ConfigureApply();
    void NewPauseGame();
    void NewResumeGame();
    void ShowAd();

    Inventory* playerInventory() const override;
    void playerHides() override;

private:
    Sequence WaitRestart();
    Sequence WaitKillAnim(float killTime);
    Sequence WaitFadeAnim(std::string name);
    Sequence WaitNextRestart();

    void showLifeCount();
    // The next-life, game-over or win panel is up: "Pause" has nothing to pause.
    bool endPanelUp() const;
    static void setShown(const Ref<SceneObject>& object, bool shown);

    bool dying_ = false;  // from the death sequence's start to the next respawn
};

}  // namespace lurk
