/*
 * Runs the main menu and the pause menu on small scenes written inline, and checks what they leave
 * in the preferences, the scene requests, the sound and the time scale. The main menu reads stored
 * settings in its first frame, so a test that needs earlier values stores them before opening it.
 * Starting a game hands the level's name and the load flag to the loading scene through the
 * preferences. The continue tests go further and build a real data directory on disk before the
 * engine exists, since both files are looked for there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "game/MainMenu.h"
#include "game/PauseMenu.h"
#include "platform/ads.h"
#include "platform/scenes.h"
#include "register_game.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A value beginning with "@" refers to another object in the scene by name. The sensitivity range
// of 10 to 90 is what the clamping test relies on, and the music slider is separate from the
// menu's volume slider.
constexpr const char* kMainMenu = R"({ "objects": [
  { "name": "Menu", "components": [ { "type": "MainMenu", "levelSceneName": "House", "continueButton": "@Continue",
                                      "volumeSlider": "@Volume", "sensitivitySlider": "@Sensitivity" },
                                    { "type": "FocusSoundController" }, { "type": "mouseUnlock" } ] },
  { "name": "Continue", "components": [ { "type": "Button" } ] },
  { "name": "Volume", "components": [ { "type": "Slider", "minValue": 0, "maxValue": 1 } ] },
  { "name": "Sensitivity", "components": [ { "type": "Slider", "minValue": 10, "maxValue": 90 } ] },
  { "name": "Music", "components": [ { "type": "Slider" }, { "type": "SetVolume", "slider": "@Music" } ] } ] })";

class MainMenuTest : public ::testing::Test {
protected:
    // Called by each test instead of from SetUp, so that preferences can be stored first. The
    // single frame is what makes the menu read them, or write the defaults.
    void open() {
        game.loadText(kMainMenu);
        game.step(1);
    }
    MainMenu& menu() { return game.component<MainMenu>("Menu"); }
    Prefs& prefs() { return game.engine().prefs(); }
    TestEngine game;
};

TEST_F(MainMenuTest, AFreshInstallStoresFullVolumeAndSensitivityFiftyAndCannotContinue) {
    open();
    // A fallback of -1 cannot be mistaken for a default, so these checks prove that the menu
    // stored the values.
    EXPECT_FLOAT_EQ(prefs().getFloat("Volume", -1), 1.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sensitivity", -1), 50.0f);
    EXPECT_FALSE(game.component<Button>("Continue").interactable);
    EXPECT_FLOAT_EQ(game.component<Slider>("Music").value(), 0.75f);
    EXPECT_FALSE(game.engine().input().cursorLock() == CursorLock::Locked);
}

// The slider limits what it is given, and the menu writes the slider's value back: 500 becomes 90,
// the top of the range, while 0.4 already fits between 0 and 1 and is kept.
TEST_F(MainMenuTest, AStoredSensitivityOutsideTheSlidersRangeIsStoredBackClamped) {
    prefs().setFloat("Sensitivity", 500.0f);
    prefs().setFloat("Volume", 0.4f);
    prefs().setInt("HasSaveGame", 1);
    open();
    EXPECT_FLOAT_EQ(prefs().getFloat("Sensitivity"), 90.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Volume"), 0.4f);
    EXPECT_TRUE(game.component<Button>("Continue").interactable);
}

// The data directory as an earlier run left it, read by a new run's menu: "HasSaveGame" decides
// when it is stored; when the preferences hold none (lost as damaged, or never written) a save
// file that loads still offers its game.
TEST(MainMenuContinueTest, ContinueIsOfferedByTheStoredKeyOrElseByASaveFileThatLoads) {
    struct Case {
        const char* name;
        const char* prefsFile;  // null: none
        const char* saveFile;   // a fixture of tests/scenes/game/save; null: none
        bool offered;
    };
    // A stored 0 beats a save file that would load, while the damaged text lacks its closing
    // braces, so its key is lost with the rest and the save file decides. A save file counts only
    // if it loads: one without lives or one that is not XML offers nothing.
    const Case cases[] = {
        {"a saved game", R"({"HasSaveGame": {"int": 1}})", nullptr, true},
        {"a lost game", R"({"HasSaveGame": {"int": 0}})", "valid.xml", false},
        {"damaged preferences", R"({"HasSaveGame": {"int": 1)", "valid.xml", true},
        {"no preferences", nullptr, "valid.xml", true},
        {"a save with no lifes", nullptr, "no_lifes.xml", false},
        {"a save that is not XML", nullptr, "not_xml.xml", false},
        {"nothing", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pattern = (std::filesystem::temp_directory_path() / "lurk-menu-XXXXXX").string();
        // mkdtemp overwrites the X's in place with a unique suffix, so the string must be writable
        // and the path may be taken from it only afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        const std::filesystem::path data = pattern;
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the engine reads it.
        if (c.prefsFile) std::ofstream(data / "prefs.json") << c.prefsFile;
        if (c.saveFile) std::filesystem::copy_file(sourceDir() / "tests/scenes/game/save" / c.saveFile, data / "save.xml");
        {
            // The engine lives in its own block so that it is gone before the directory it uses is
            // deleted.
            EngineOptions options;
            options.contentRoot = sourceDir() / "content";
            // Has to be set before the engine is constructed from these options.
            options.dataDirectory = data;
            Engine engine(options);
            registerGameTypes(engine.registry());
            engine.loadSceneText(kMainMenu, "Menu.json");
            engine.run(1, 0.02);
            EXPECT_EQ(engine.scene().find("Continue")->getComponent<Button>()->interactable, c.offered);
        }
        std::filesystem::remove_all(data);
    }
}

TEST_F(MainMenuTest, StartAndContinueWaitTwoSecondsThenGoThroughTheLoadingScene) {
    struct Case {
        int state;
        int loadGame;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        // A new engine for each state, because the test counts scene requests and expects exactly
        // one.
        TestEngine fresh;
        fresh.loadText(kMainMenu);
        fresh.step(1);
        fresh.component<MainMenu>("Menu").StartGame(c.state);
        // 99 frames, one short of the 2 s wait; the next step completes it and makes the request.
        fresh.runFor(1.98);
        EXPECT_TRUE(fresh.engine().scenes().requests().empty());
        fresh.step(1);
        EXPECT_EQ(fresh.engine().prefs().getString("SceneName"), "House");
        EXPECT_EQ(fresh.engine().prefs().getInt("LoadGame", -1), c.loadGame);
        ASSERT_EQ(fresh.engine().scenes().requests().size(), 1u);
        EXPECT_EQ(fresh.engine().scenes().requests()[0], "LoadScene");
    }
    open();
    menu().StartGame(2);  // nothing
    // The wait runs on scaled time, so a start requested while the menu is paused stays pending,
    // even after 5 s, more than twice its length.
    menu().PauseGame();
    menu().StartGame(0);
    game.runFor(5.0);  // frozen: never gets there
    EXPECT_TRUE(game.engine().scenes().requests().empty());
}

TEST_F(MainMenuTest, PlayingRequestsAnInterstitialAndResumesAtOnce) {
    open();
    menu().PlayGameStart();
    EXPECT_EQ(game.engine().ads().count("interstitial"), 1);
    EXPECT_TRUE(game.log().contains("ShowAds"));
    // The time scale and volume are back to 1 without a frame having run, so play does not wait
    // for the ad to end.
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 1.0f);
}

TEST_F(MainMenuTest, LeavingSettingsDropsAnUnappliedSensitivityButKeepsTheVolume) {
    open();
    game.component<Slider>("Volume").setValue(0.3f);
    game.component<Slider>("Sensitivity").setValue(70.0f);
    // Going back keeps the volume slider's 0.3 but leaves the stored sensitivity at 50, since that
    // one needs Configure to be applied.
    menu().BackButton();
    EXPECT_FLOAT_EQ(prefs().getFloat("Sensitivity"), 50.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Volume"), 0.3f);
    // Set again so that the check of Configure does not depend on where BackButton left the
    // slider.
    game.component<Slider>("Sensitivity").setValue(70.0f);
    menu().Configure();
    EXPECT_FLOAT_EQ(prefs().getFloat("Sensitivity"), 70.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.3f);
}

TEST_F(MainMenuTest, LosingFocusPausesAllSoundAndRegainingItResumesAtTheStoredVolume) {
    open();
    // Stored after the menu's first frame and never applied, so hearing 0.6 later proves that
    // regaining focus reads the preference again.
    prefs().setFloat("Volume", 0.6f);
    game.engine().sendApplicationFocus(false);
    EXPECT_TRUE(game.engine().audio().paused());
    game.engine().sendApplicationFocus(true);
    EXPECT_FALSE(game.engine().audio().paused());
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.6f);
}

// Each key toggles separately, so two presses in one frame open and close the menu, and the state
// after 0.50 s is the same as before.
TEST(PauseMenuTest, EscapeAndTabEachToggleAndBothInOneFrameLeaveItUnchanged) {
    TestEngine game;
    game.loadText(R"({ "objects": [
      { "name": "Pause", "components": [ { "type": "PauseMenu", "pauseMenu": "@Panel", "LevelSound": "@Sound" } ] },
      { "name": "Panel", "active": false }, { "name": "Sound" } ] })");
    game.script(
        "0.10 press key:Escape\n"
        "0.20 press key:Escape\n"
        "0.30 press key:Tab\n"
        "0.40 press key:Tab\n"
        "0.50 press key:Escape\n0.50 press key:Tab\n");
    auto& pause = game.component<PauseMenu>("Pause");
    struct Step {
        // Real time, 0.05 s after each press. Scaled time would stand still at the first pause,
        // and the loop that waits for it would never end.
        double until;
        bool paused;
    };
    for (const Step s : {Step{0.15, true}, Step{0.25, false}, Step{0.35, true}, Step{0.45, false}, Step{0.55, false}}) {
        while (game.engine().time().realTime() < s.until) game.step(1);
        EXPECT_EQ(pause.isPaused, s.paused) << s.until;
        EXPECT_EQ(game.object("Panel").activeSelf(), s.paused) << s.until;
        EXPECT_EQ(game.object("Sound").activeSelf(), !s.paused) << s.until;
        EXPECT_FLOAT_EQ(game.engine().time().timeScale(), s.paused ? 0.0f : 1.0f) << s.until;
    }
    // This call writes its log line without requesting an interstitial, unlike the main menu's
    // PlayGameStart.
    pause.ShowAd();
    EXPECT_TRUE(game.log().contains("ShowRestartAds"));
    EXPECT_EQ(game.engine().ads().count("interstitial"), 0);
}

}  // namespace
}  // namespace lurk
