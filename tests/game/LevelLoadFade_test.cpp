/*
 * Checks the two uses of a level's fader: uncovering a level that has just loaded, and covering it
 * when the player dies. The last argument of FadeAndLoadLevel picks between them. Dying sets the
 * time scale to 0, which also halts the overlay's own fade, so the level stays behind the restart
 * panel until a reload is asked for. The tests read the overlay's alpha at computed times and look
 * the fader up again after a reload, because the level then has new components.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/LevelLoadFade.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

const vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// A mission level's fader with its overlay and restart panel; frames of 0.02 s.
class LevelLoadFadeTest : public ::testing::Test {
protected:
    // Uses the loading fixtures as content root, so that "Level" is found by name when it is
    // loaded and when it is reloaded.
    LevelLoadFadeTest() : game(sourceDir() / "tests" / "scenes" / "loading" / "game") {}
    void SetUp() override { game.engine().loadScene("Level"); }
    LevelLoadFade& fader() { return game.component<LevelLoadFade>("Fader"); }
    SceneObject& overlay() { return game.object("Canvas/Fade"); }
    float alpha() { return game.component<Image>("Canvas/Fade").color.a; }
    TestEngine game;
};

// The overlay stays opaque for the level's first 0.8 s and then fades linearly over the given
// length. For 1.5 s, half transparency comes at 0.8 + 0.75 = 1.55 s; for 0.1 s it comes at 0.85 s.
TEST_F(LevelLoadFadeTest, TheFadeInHoldsUntilTheLevelHasRunForAWhileHoweverShortTheFade) {
    for (float fadeLength : {1.5f, 0.1f}) {
        SCOPED_TRACE(fadeLength);
        // Each length needs a level whose running time starts at zero, since the hold is measured
        // from there.
        game.engine().loadScene("Level");
        fader().FadeAndLoadLevel(kBlack, fadeLength, true);
        EXPECT_TRUE(overlay().activeSelf());
        EXPECT_EQ(overlay().layer(), 14);

        game.runFor(0.78);
        EXPECT_FLOAT_EQ(alpha(), 1.0f);
        EXPECT_EQ(game.component<Image>("Canvas/Fade").color.r, 0.0f);

        game.runFor(0.02 + fadeLength / 2);
        // The tolerance is one frame's change in alpha: about 0.013 for the long fade, but 0.2 for
        // the short one, which lasts just five frames.
        EXPECT_NEAR(alpha(), 0.5f, 0.02f / fadeLength + 1e-4f);
        EXPECT_TRUE(overlay().activeSelf());

        game.runFor(fadeLength / 2 + 0.04);
        EXPECT_FALSE(overlay().activeSelf());
    }
}

TEST_F(LevelLoadFadeTest, DyingShowsTheRestartPanelAtOnceAndFreezesTheGameBehindIt) {
    game.runFor(2.0);
    fader().FadeAndLoadLevel(kBlack, 1.2f, false);
    EXPECT_TRUE(fader().isPaused);
    EXPECT_TRUE(game.object("Canvas/Restart").activeSelf());
    EXPECT_EQ(game.engine().time().timeScale(), 0.0f);
    const float shown = alpha();  // at most the frame it was called in
    // One frame of a 1.2 s fade adds about 0.017, so this allows the fade at most a single step
    // before time stops.
    EXPECT_LE(shown, 0.02f / 1.2f + 1e-6f);

    game.runFor(3.0);  // frozen: the overlay stays all but transparent and up
    EXPECT_EQ(alpha(), shown);
    EXPECT_TRUE(overlay().activeSelf());
    EXPECT_EQ(game.engine().scenes().requests().size(), 0u);
}

TEST_F(LevelLoadFadeTest, TheSecondSendRestartOrRetGameReloadsTheLevelRunning) {
    const std::pair<const char*, std::function<void(TestEngine&)>> ways[] = {
        {"the restart button", [](TestEngine& g) { g.component<Button>("Canvas/Restart").click(); }},
        {"RetGame", [](TestEngine& g) { g.component<LevelLoadFade>("Fader").RetGame(); }},
    };
    // Both ways run in the same engine, so the second also proves that the level reloaded by the
    // first can be died in and restarted.
    for (const auto& [way, reload] : ways) {
        SCOPED_TRACE(way);
        fader().FadeAndLoadLevel(kBlack, 1.2f, false);
        game.step(5);
        reload(game);
        EXPECT_TRUE(fader().isPaused);  // the reload takes effect at the frame's end
        game.step(1);
        // Read from the reloaded level's fader, not from the one that was paused.
        EXPECT_FALSE(fader().isPaused);
        EXPECT_FALSE(game.object("Canvas/Restart").activeSelf());
        EXPECT_EQ(game.engine().time().timeScale(), 1.0f);
        EXPECT_EQ(game.engine().scenes().requests().back(), "Level");
        EXPECT_EQ(game.engine().scenes().activeName(), "Level");
    }
}

}  // namespace
}  // namespace lurk
