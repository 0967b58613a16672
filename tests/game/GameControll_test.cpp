/*
 * Plays a horror level from load to its end on a fixture scene, one 0.02 s frame at a time, and
 * compares panels, clips, pointer, time scale and stored preferences with what play should have
 * produced at that moment. SetUp loads the level but runs no frame, so a test can still change
 * lives or preferences and load again before the controller's first frame reads them. Most tests
 * then call playIntro, which ends at the first respawn, and drive the controller through its
 * public methods, scripted key presses or focus events. Preferences belong to the engine and
 * outlast a reload, whereas objects and components are looked up anew by path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "enemy/Enemy.h"
#include "game/GameControll.h"
#include "platform/ads.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "player/PlayerController.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The horror level's course of play, on a fixture level with two lives; frames of 0.02 s.
class GameControllTest : public ::testing::Test {
public:
    void SetUp() override { load(); }

    // The life count is set between loading and the first frame because that frame writes it to
    // the lives panel. Calling this a second time replaces the level that SetUp loaded but keeps
    // the same engine, so preferences set in between are there for the new controller.
    void load(int lives = 2) {
        game.loadFixture("game/HorrorSpine.json");
        controller().lifeCount = lives;
    }

    // Looks the component up on each call instead of keeping a reference, since load() can replace
    // the scene in the middle of a test.
    GameControll& controller() { return game.component<GameControll>("GameController"); }
    PlayerController& player() { return game.component<PlayerController>("Player"); }
    SceneObject& panel(const std::string& name) { return game.object("Canvas/" + name); }
    ClipPlayer& clips(const std::string& path) { return game.component<ClipPlayer>(path); }
    std::string livesShown() { return game.component<Text>("Canvas/Lives/Count").text; }
    Prefs& prefs() { return game.engine().prefs(); }

    // The first frame, then the 3 s intro, to the first respawn.
    void playIntro() {
        // The first frame starts the intro's wait, so the 3 s are counted from its end: 1 + 150
        // frames, which puts the clock at 3.02 s when this returns. Tests that script key presses
        // at absolute times depend on that sum.
        game.step(1);
        game.runFor(3.0);
    }

    // Public, like the helpers, because the end-panel cases drive the fixture from lambdas that
    // are not members of it.
    TestEngine game;
};

TEST_F(GameControllTest, IntroShowsTheLivesBehindTheFadeThenRespawnsAfterThreeSeconds) {
    // No frame has run yet, so the interstitial must have been requested while the level loaded.
    EXPECT_EQ(game.engine().ads().count("interstitial"), 1);
    EXPECT_TRUE(game.log().contains("ShowContAds"));

    game.step(1);  // first frame
    EXPECT_TRUE(player().locked);
    EXPECT_FALSE(game.object("Enemy").activeSelf());
    EXPECT_FALSE(panel("Pause").activeSelf());
    EXPECT_TRUE(clips("Canvas/Fade").isPlaying("Fade"));
    EXPECT_TRUE(panel("Lives").activeSelf());
    EXPECT_TRUE(clips("Canvas/Lives").isPlaying("LifesCount"));
    EXPECT_EQ(livesShown(), "2");
    EXPECT_FALSE(game.engine().input().cursorVisible());  // hideCursor
    EXPECT_EQ(game.engine().input().cursorLock(), CursorLock::Locked);

    // One frame short of the respawn. Together with the single step that follows, this pins the
    // wait to an exact frame: 149 × 0.02 = 2.98 s, then 3.00 s.
    game.step(149);  // 2.98 s after the first frame
    EXPECT_TRUE(player().locked);
    EXPECT_TRUE(panel("Lives").activeSelf());

    game.step(1);  // 3 s
    EXPECT_FALSE(panel("Lives").activeSelf());
    EXPECT_FALSE(player().locked);
    EXPECT_FALSE(player().lockedMovement);
    EXPECT_TRUE(game.object("Enemy").activeSelf());
    EXPECT_TRUE(panel("Controls").activeSelf());
    EXPECT_TRUE(clips("Canvas/Fade").isPlaying("FadeOut"));
    EXPECT_TRUE(clips("Player/Camera").isPlaying("CameraIdle"));

    // From here on the poses are the fixture's spawn points: both bodies must have been moved and
    // turned by the respawn, with the enemy active again.
    const Transform& body = game.object("Player").transform();
    EXPECT_NEAR(glm::distance(body.position(), vec3(2, 1, -4)), 0.0f, 1e-5f);
    EXPECT_NEAR(body.eulerAngles().y, 90.0f, 1e-3f);
    const Transform& enemy = game.object("Enemy").transform();
    EXPECT_NEAR(glm::distance(enemy.position(), vec3(-6, 0, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(enemy.eulerAngles().y, 180.0f, 1e-3f);
    const quat camera = game.object("Player/Camera").transform().localRotation();
    // A quaternion and its negation are the same rotation, so the sign of w is dropped; a
    // magnitude of 1 means the camera has no rotation of its own left and looks straight along the
    // body.
    EXPECT_NEAR(std::abs(camera.w), 1.0f, 1e-6f);
}

TEST_F(GameControllTest, RespawnRestoresTheLookLimitsAndLeavesTheHidePlace) {
    // Narrowed limits such as a hide place would impose, set before the intro ends so that the
    // respawn has something to undo.
    player().clampXaxis = {-30.0f, 10.0f};
    player().clampByY = true;
    playIntro();
    EXPECT_EQ(player().clampXaxis, vec2(-90.0f, 90.0f));
    EXPECT_FALSE(player().clampByY);
    EXPECT_FALSE(player().hidePlace);
}

TEST_F(GameControllTest, ALevelWithNothingStoredRunsAtFullVolumeAndSensitivityFiftyAndWritesNothing) {
    playIntro();
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(game.component<Slider>("Canvas/Pause/Volume").value(), 1.0f);
    EXPECT_FLOAT_EQ(player().mouseSensetivity, 50.0f);
    EXPECT_FLOAT_EQ(game.component<Slider>("Canvas/Pause/Sensitivity").value(), 50.0f);
    // The defaults are used without being stored: neither key appears and no preferences file is
    // created, so a level started on its own leaves the data directory untouched.
    EXPECT_FALSE(prefs().has("Volume"));
    EXPECT_FALSE(prefs().has("Sensitivity"));
    EXPECT_FALSE(std::filesystem::exists(game.dataDirectory / "prefs.json"));
}

TEST_F(GameControllTest, StoredSettingsApplyAtTheFirstFrame) {
    prefs().setFloat("Volume", 0.4f);
    prefs().setFloat("Sensitivity", 70.0f);
    // SetUp's level was loaded before these values existed. Loading again gives a new controller
    // that finds them when its first frame runs.
    load();
    game.step(1);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(game.component<Slider>("Canvas/Pause/Volume").value(), 0.4f);
    EXPECT_FLOAT_EQ(player().mouseSensetivity, 70.0f);
}

// One way of being caught. The state is what ScreenFade receives, and the kill time is the seconds
// from that call until the screen starts fading to black; after that, both ways share the same
// sequence.
struct DeathCase {
    const char* name;
    int fadeState;
    double killTime;
};

class GameControllDeathTest : public GameControllTest, public ::testing::WithParamInterface<DeathCase> {};

// The sequence has three waits in a row: the kill time, 1.5 s of fade and 3 s of lives panel. For
// state 2 the next-life panel is therefore due 3.0 + 1.5 + 3.0 = 7.5 s after the call, and for
// state 3 at 8.5 s. The life is taken at the end of the last wait, not at the catch.
TEST_P(GameControllDeathTest, WithTwoLivesTheDeathSequenceEndsAtTheNextLifePanelWithOneLife) {
    playIntro();
    controller().ScreenFade(GetParam().fadeState);

    // Stops one frame before the kill time, at 2.98 s or 3.98 s, so the next step alone must start
    // the fade.
    game.runFor(GetParam().killTime - 0.02);
    EXPECT_FALSE(clips("Canvas/Fade").isPlaying("FadeIn"));
    game.step(1);
    EXPECT_TRUE(clips("Canvas/Fade").isPlaying("FadeIn"));  // the screen fades to black

    game.runFor(1.5);  // the fade-in clip's length
    EXPECT_TRUE(panel("Lives").activeSelf());
    EXPECT_EQ(livesShown(), "2");  // the count before the loss, for 3 s
    EXPECT_EQ(controller().lifeCount, 2);

    game.runFor(3.0);
    EXPECT_FALSE(panel("Lives").activeSelf());
    EXPECT_EQ(controller().lifeCount, 1);
    EXPECT_EQ(livesShown(), "1");  // written while hidden
    EXPECT_TRUE(panel("NextLife").activeSelf());
    EXPECT_FALSE(panel("Controls").activeSelf());
    EXPECT_FALSE(game.object("Enemy").activeSelf());
    EXPECT_TRUE(game.engine().input().cursorVisible());
    EXPECT_EQ(game.engine().input().cursorLock(), CursorLock::None);
    // The fallback of -1 tells a missing key from a stored 0, which would otherwise look alike.
    EXPECT_EQ(prefs().getInt("HasSaveGame", -1), 1);
    EXPECT_FALSE(panel("GameOver").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Catches, GameControllDeathTest,
                         ::testing::Values(DeathCase{"OpenCatch", 2, 3.0}, DeathCase{"HidePlaceCatch", 3, 4.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last life skips the lives panel: the game-over panel takes its place as soon as the fade
// ends, at 4.5 s.
TEST_F(GameControllTest, WithOneLifeTheFirstCatchEndsTheGame) {
    load(1);
    playIntro();
    controller().ScreenFade(2);
    game.runFor(3.0 + 1.5);
    EXPECT_TRUE(panel("GameOver").activeSelf());
    EXPECT_FALSE(panel("Lives").activeSelf());
    EXPECT_EQ(prefs().getInt("HasSaveGame", -1), 0);
    // Longer than the 3 s for which the lives panel would have stayed up, so a next-life panel
    // wrongly queued behind the game-over panel would show by now. The count stays at 1 because
    // this ending does not subtract the life.
    game.runFor(5.0);
    EXPECT_FALSE(panel("NextLife").activeSelf());
    EXPECT_EQ(controller().lifeCount, 1);
}

TEST_F(GameControllTest, OtherFadeAndBloodStatesDoNothing) {
    playIntro();
    // The respawn at the end of the intro starts the fade-out clip. It is stopped here so that any
    // clip found playing later must come from the calls below.
    clips("Canvas/Fade").stop();
    controller().ScreenFade(7);
    controller().ScreenBlood(5);
    // Outlasts the slower catch, whose kill time and fade take 4.0 + 1.5 = 5.5 s, so a sequence
    // started by mistake would have reached a visible step.
    game.runFor(10.0);
    EXPECT_FALSE(clips("Canvas/Fade").isPlaying());
    EXPECT_FALSE(clips("Canvas/Blood").isPlaying());
    EXPECT_FALSE(panel("GameOver").activeSelf());

    controller().ScreenBlood(1);
    EXPECT_TRUE(clips("Canvas/Blood").isPlaying("BloodPulse"));
    controller().ScreenBlood(0);
    EXPECT_TRUE(clips("Canvas/Blood").isPlaying("BloodFade"));
}

TEST_F(GameControllTest, PauseTwiceRestoresTimeAndTheLockedHiddenPointer) {
    // With the option off, the locked and hidden pointer expected at the end must come from
    // closing the pause menu, not from the level's start.
    controller().hideCursor = false;
    playIntro();
    // Script times are absolute. The intro ends at 3.02 s, 0.06 s more gives 3.08 s, and the next
    // frame, at 3.10 s, takes the first press. The second press still arrives with the time scale
    // at 0, so the script has to follow real time.
    game.script("3.10 press Pause\n3.20 press Pause\n");
    game.runFor(0.06);  // 3.08 s of real time
    game.step(1);
    EXPECT_TRUE(controller().pause);
    EXPECT_TRUE(panel("Pause").activeSelf());
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(game.engine().input().cursorVisible());
    EXPECT_EQ(game.engine().input().cursorLock(), CursorLock::None);

    game.runFor(0.1);
    EXPECT_FALSE(controller().pause);
    EXPECT_FALSE(panel("Pause").activeSelf());
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(game.engine().input().cursorVisible());
    EXPECT_EQ(game.engine().input().cursorLock(), CursorLock::Locked);
}

TEST_F(GameControllTest, PauseFreezesTheDeathSequence) {
    playIntro();
    controller().ScreenFade(2);
    controller().PauseGame();
    // The kill wait counts scaled time, so these 10 s use up none of it, and the full 3 s are
    // still to run after the second PauseGame call, which resumes play.
    game.runFor(10.0);
    EXPECT_FALSE(clips("Canvas/Fade").isPlaying("FadeIn"));
    controller().PauseGame();
    game.runFor(3.0);
    EXPECT_TRUE(clips("Canvas/Fade").isPlaying("FadeIn"));
}

// The argument becomes the stored save flag, so a value other than 0 or 1 must be refused before
// anything is written or a scene is requested.
TEST_F(GameControllTest, MainMenuExitTakesOnlyZeroOrOne) {
    playIntro();
    // Compared with a count taken beforehand, so that the check does not depend on requests made
    // earlier.
    const size_t requestsBefore = game.engine().scenes().requests().size();
    controller().MainMenuExit(2);
    controller().MainMenuExit(-1);
    EXPECT_FALSE(prefs().has("HasSaveGame"));
    EXPECT_FALSE(prefs().has("SceneName"));
    EXPECT_FALSE(prefs().has("Volume"));
    EXPECT_EQ(game.engine().scenes().requests().size(), requestsBefore);

    game.component<Slider>("Canvas/Pause/Volume").setValue(0.25f);
    controller().MainMenuExit(1);
    EXPECT_EQ(prefs().getInt("HasSaveGame", -1), 1);
    EXPECT_FLOAT_EQ(prefs().getFloat("Volume", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.0f);  // the stored volume was absent
    // The target travels through the preferences: the scene requested is the loading scene, and
    // the stored name tells it where to go next.
    EXPECT_EQ(prefs().getString("SceneName"), "MainMenu");
    ASSERT_FALSE(game.engine().scenes().requests().empty());
    EXPECT_EQ(game.engine().scenes().requests().back(), "LoadScene");

    controller().MainMenuExit(0);
    EXPECT_EQ(prefs().getInt("HasSaveGame", -1), 0);
}

TEST_F(GameControllTest, WinHidesPlayerAndEnemyAndClearsTheSaveFlag) {
    playIntro();
    // Starts from a stored 1 so that the final 0 proves the win wrote the flag.
    prefs().setInt("HasSaveGame", 1);
    controller().GameWin();
    EXPECT_TRUE(panel("Win").activeSelf());
    EXPECT_FALSE(panel("Controls").activeSelf());
    EXPECT_FALSE(game.object("Player").activeSelf());
    EXPECT_FALSE(game.object("Enemy").activeSelf());
    EXPECT_EQ(prefs().getInt("HasSaveGame", -1), 0);
}

TEST_F(GameControllTest, ConfigureApplyStoresAndAppliesBothSliders) {
    playIntro();
    game.component<Slider>("Canvas/Pause/Volume").setValue(0.6f);
    game.component<Slider>("Canvas/Pause/Sensitivity").setValue(80.0f);
    controller().ConfigureApply();
    EXPECT_FLOAT_EQ(prefs().getFloat("Volume"), 0.6f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sensitivity"), 80.0f);
    EXPECT_FLOAT_EQ(game.engine().audio().masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(player().mouseSensetivity, 80.0f);
    // Saving to disk is checked after one more frame, not straight after the call; the values
    // themselves can be read back from memory at once.
    game.step(1);
    EXPECT_TRUE(std::filesystem::exists(game.dataDirectory / "prefs.json"));
}

// The volume moves linearly, by 1/2 per second upwards and 1/8 per second downwards, and is held
// between 0 and 1. Rising for 1 s gives 0.5, and a further 1.5 s would give 1.25 but stops at 1.
// Falling for 4 s takes off 4/8 and leaves 0.5.
TEST_F(GameControllTest, DangerAmbienceRisesInTwoSecondsFallsInEightAndHoldsWhilePaused) {
    playIntro();
    auto& ambience = game.component<AudioSource>("DangerAmbient");
    auto& enemy = game.component<Enemy>("Enemy");
    ASSERT_FLOAT_EQ(ambience.volume(), 0.0f);

    enemy.seePlayer = true;
    game.runFor(1.0);
    EXPECT_NEAR(ambience.volume(), 0.5f, 1e-4f);
    game.runFor(1.5);
    EXPECT_FLOAT_EQ(ambience.volume(), 1.0f);  // held at full

    enemy.seePlayer = false;
    game.runFor(4.0);
    EXPECT_NEAR(ambience.volume(), 0.5f, 1e-4f);

    controller().PauseGame();
    game.runFor(2.0);
    EXPECT_NEAR(ambience.volume(), 0.5f, 1e-4f);
    controller().PauseGame();
    // The remaining 0.5 needs 4 s to fall, so 5 s also shows that the volume stops at 0.
    game.runFor(5.0);
    EXPECT_FLOAT_EQ(ambience.volume(), 0.0f);
}

// How each end panel comes up in play.
struct EndPanelCase {
    const char* name;
    const char* panel;
    // Chooses the ending: the same catch leads to the next-life panel with 2 lives and to the
    // game-over panel with 1.
    int lives;
    // Runs after the intro and must leave the panel showing when it returns; the test asserts this
    // before it tries to pause, since otherwise the checks would say nothing about the panel.
    std::function<void(GameControllTest&)> reach;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's own
// namespace. Without it, a failure would print the case as raw bytes.
void PrintTo(const EndPanelCase& c, std::ostream* out) { *out << c.name; }

class GameControllEndPanelTest : public GameControllTest, public ::testing::WithParamInterface<EndPanelCase> {};

TEST_P(GameControllEndPanelTest, NeitherPauseNorLosingFocusOpensThePauseMenuUnderIt) {
    load(GetParam().lives);
    playIntro();
    GetParam().reach(*this);
    ASSERT_TRUE(panel(GetParam().panel).activeSelf());

    // The clock differs from case to case, so the press is scheduled relative to it, one frame
    // ahead. Two frames are run to be sure it has been delivered, even if turning the time into
    // text rounds it.
    const double now = game.engine().time().preciseRealTime();
    game.script(std::to_string(now + 0.02) + " press Pause\n");
    game.step(2);
    // Losing focus is the other way into the pause menu and is tried after the key, so either one
    // opening it fails the checks below.
    game.engine().sendApplicationFocus(false);
    game.step(1);
    EXPECT_FALSE(controller().pause);
    EXPECT_FALSE(panel("Pause").activeSelf());
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, GameControllEndPanelTest,
    ::testing::Values(
        EndPanelCase{"NextLife", "NextLife", 2,
                     [](GameControllTest& t) {
                         // Kill time, fade and lives panel: 7.5 s in which nothing else is
                         // pressed.
                         t.controller().ScreenFade(2);
                         t.game.runFor(3.0 + 1.5 + 3.0);
                     }},
        EndPanelCase{"GameOver", "GameOver", 1,
                     [](GameControllTest& t) {
                         t.controller().ScreenFade(2);
                         t.game.runFor(3.0 + 1.5);
                     }},
        EndPanelCase{"Win", "Win", 2, [](GameControllTest& t) { t.controller().GameWin(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Focus loss acts within the call, so the pause is checked before another frame runs. It can only
// open the menu, unlike the Pause key, which toggles it.
TEST_F(GameControllTest, LosingFocusWhilePlayingPausesOnceAndRegainingItDoesNotResume) {
    playIntro();
    game.engine().sendApplicationFocus(false);
    EXPECT_TRUE(controller().pause);
    EXPECT_TRUE(panel("Pause").activeSelf());
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 0.0f);

    game.engine().sendApplicationFocus(false);  // lost again: still paused, not toggled back
    game.engine().sendApplicationFocus(true);
    game.step(1);
    EXPECT_TRUE(controller().pause);
    EXPECT_TRUE(panel("Pause").activeSelf());
    EXPECT_FLOAT_EQ(game.engine().time().timeScale(), 0.0f);
}

// A catch in progress blocks the pause from focus loss as an end panel does. The block must also
// end: once the player has respawned, losing focus pauses again.
TEST_F(GameControllTest, LosingFocusDuringTheDeathSequenceLeavesItRunning) {
    playIntro();
    controller().ScreenFade(2);
    game.engine().sendApplicationFocus(false);
    EXPECT_FALSE(controller().pause);
    game.runFor(3.0);
    EXPECT_TRUE(clips("Canvas/Fade").isPlaying("FadeIn"));

    // What is left of the 7.5 s sequence after the 3 s already run, which brings up the next-life
    // panel.
    game.runFor(1.5 + 3.0);
    panel("NextLife").setActive(false);  // its button: the panel goes and the player respawns
    controller().Respawn();
    game.engine().sendApplicationFocus(false);
    EXPECT_TRUE(controller().pause);
}

TEST_F(GameControllTest, SwitchingTheControllerOffEndsItsWaits) {
    // The intro's wait has to be under way before the controller is switched off, or there would
    // be nothing to end.
    game.step(1);
    game.object("GameController").setActive(false);
    game.object("GameController").setActive(true);
    // Well past the 3 s at which the respawn was due. Reactivating the object neither resumes the
    // old wait nor starts a new intro, so the player stays locked.
    game.runFor(5.0);
    EXPECT_TRUE(player().locked);  // the intro's respawn never came
}

}  // namespace
}  // namespace lurk
