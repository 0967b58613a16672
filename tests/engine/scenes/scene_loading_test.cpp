/*
 * Checks how scene changes go through Scenes: a load asked for by name or build index happens in
 * the next stepped frame, while a background load spans frames and can be held back before it
 * takes over. The fixture starts with First loaded directly through the engine. Tests then ask
 * Scenes for another scene and step frames, and finding InFirst or InSecond tells which scene is
 * running. A request that cannot be met must leave First running.
 */
#include <gtest/gtest.h>

#include "platform/assets.h"
#include "platform/content_error.h"
#include "platform/scenes.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A small content folder with three listed scenes, one of them broken.
class SceneLoadingTest : public ::testing::Test {
protected:
    SceneLoadingTest() : game(sourceDir() / "tests" / "scenes" / "loading") {}
    void SetUp() override { game.engine().loadScene("First"); }
    Scenes& scenes() { return game.engine().scenes(); }
    bool has(const char* name) { return game.scene().find(name) != nullptr; }
    // A background load spans frames while its file is read on a worker thread.
    void stepUntil(const SceneLoad& load, float progress) {
        // The cap of 1000 frames turns a stalled load into a failed expectation in the caller
        // instead of a hang.
        for (int i = 0; i < 1000 && !load.isDone() && load.progress() < progress; ++i) game.step(1);
    }
    TestEngine game;
};

TEST_F(SceneLoadingTest, ALoadAskedForDuringAFrameTakesEffectAtItsEnd) {
    EXPECT_EQ(scenes().activeName(), "First");
    EXPECT_EQ(scenes().activeIndex(), 0);
    scenes().load("Second");
    EXPECT_TRUE(has("InFirst"));  // still the old scene until the frame ends
    game.step(1);
    EXPECT_FALSE(has("InFirst"));
    EXPECT_TRUE(has("InSecond"));
    EXPECT_EQ(scenes().activeName(), "Second");
    EXPECT_EQ(game.scene().buildIndex(), 1);

    scenes().load(0);  // by build index
    game.step(1);
    EXPECT_TRUE(has("InFirst"));
    // A load asked for by index is recorded under the scene's name, and the First that SetUp
    // loaded through the engine is not in the list.
    EXPECT_EQ(scenes().requests(), (std::vector<std::string>{"Second", "First"}));
}

TEST_F(SceneLoadingTest, SinceLevelLoadRestartsAtEachLoad) {
    game.runFor(1.0);
    EXPECT_NEAR(game.engine().time().sinceLevelLoad(), 1.0f, 1e-5f);
    scenes().load("Second");
    game.step(1);
    game.runFor(0.5);
    EXPECT_NEAR(game.engine().time().sinceLevelLoad(), 0.5f, 1e-5f);
    // The frame that did the loading counts here but not in sinceLevelLoad: 1.0 + 0.02 + 0.5 =
    // 1.52.
    EXPECT_NEAR(game.engine().time().sinceStart(), 1.52f, 1e-5f);
}

TEST_F(SceneLoadingTest, UnknownNamesAndIndicesLoadNothingAndSaySo) {
    // Names must match a listed scene exactly, so a path and a different case are refused like an
    // unlisted name.
    const char* const names[] = {"Third", "../First", "", "first"};
    for (const char* name : names) scenes().load(name);
    scenes().load(7);
    scenes().load(-1);
    game.step(1);
    EXPECT_TRUE(has("InFirst"));
    EXPECT_TRUE(game.log().contains("Cannot load scene with build index -1: the scene list has 3 scenes"));
    // Asked directly, the engine throws for a bad name, where Scenes only logs it.
    EXPECT_THROW(game.engine().loadScene("../First"), ContentError);
}

TEST_F(SceneLoadingTest, ABrokenSceneIsLoggedAndTheOldSceneRunsOn) {
    auto load = scenes().loadInBackground("Broken");
    // A failed load also counts as done, which is what ends this wait.
    stepUntil(*load, 1.0f);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(has("InFirst"));
    // Stops the test on an empty log, because back() would then be undefined.
    ASSERT_FALSE(game.log().lines().empty());
    EXPECT_EQ(game.log().lines().back(), "Broken.json: Oops: Text.text: expected a string, got 3");
}

TEST_F(SceneLoadingTest, ABackgroundLoadReportsProgressAndWaitsForActivation) {
    auto load = scenes().loadInBackground("Second");
    load->allowActivation = false;
    stepUntil(*load, 0.9f);
    // Two more frames show that the load is parked at 0.9 and not just passing through it.
    game.step(2);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(has("InFirst"));
    load->allowActivation = true;
    game.step(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(has("InSecond"));
}

TEST_F(SceneLoadingTest, NamedClipsAndSoundsComeFromTheContentFolder) {
    scenes().load("Second");
    game.step(1);
    EXPECT_FLOAT_EQ(game.component<ClipPlayer>("InSecond").clipLength("Blink"), 0.5f);
    EXPECT_EQ(game.component<AudioSource>("InSecond").clip->length, 2.0f);
    // Blink itself exists, as its length was read above, so the null comes from the path in the
    // name.
    EXPECT_EQ(game.engine().assets().clip("../clips/Blink"), nullptr);
    EXPECT_EQ(game.engine().assets().sound("Missing"), nullptr);
    // The message is about the latest failure, the sound, and not the clip refused before it.
    EXPECT_EQ(game.engine().assets().problem(), "no asset sounds/Missing.json");
}

}  // namespace
}  // namespace lurk
