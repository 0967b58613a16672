#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "story/JumpscareMM.h"
#include "story/JumpscareNew.h"
#include "story/JumpscareTrigger.h"
#include "story/story_fixture.h"

namespace lurk {
namespace {

using Changes = std::vector<long>;

bool scareView(StoryFixture& story) { return story.game.object("ScareCam").activeSelf(); }

// Steps until `seconds` of game time have passed since `from`, and gives the game time since
// `from`, in milliseconds, of each frame in which the scare view came on or went off. Every frame
// the view must be all one way: camera and image on with the player off, or the reverse.
Changes viewChanges(StoryFixture& story, double from, double seconds) {
    Changes changes;
    bool was = scareView(story);
    while (story.now() - from < seconds - 1e-9) {
        story.game.step(1);
        const bool on = scareView(story);
        EXPECT_EQ(story.game.object("ScareImage").activeSelf(), on);
        EXPECT_EQ(story.game.object("Player").activeSelf(), !on);
        if (on != was) changes.push_back(std::lround((story.now() - from) * 1000.0));
        was = on;
    }
    return changes;
}

// Switches a first-frame scare on and runs its first frame; gives that frame's game time.
double arm(StoryFixture& story, const std::string& name) {
    story.game.object(name).setActive(true);
    story.game.step(1);
    return story.now();
}

TEST(JumpscareTest, TheTriggerFlashesAtFirstTimeForSecondTimeAndGoesATenthOfASecondLater) {
    StoryFixture story;
    story.enter("Player", "ScareTrigger");
    const double entry = story.now();
    EXPECT_EQ(viewChanges(story, entry, 0.88), (Changes{500, 800}));
    EXPECT_EQ(story.timesPlayed("Sting"), 1);
    EXPECT_TRUE(story.exists("ScareTrigger"));
    story.game.step(1);
    EXPECT_FALSE(story.exists("ScareTrigger"));
    EXPECT_EQ(viewChanges(story, entry, 2.0), Changes{}) << "the player's return started nothing that lasts";
}

TEST(JumpscareTest, TheTriggerIgnoresOtherTags) {
    StoryFixture story;
    story.enter("Crate", "ScareTrigger");
    EXPECT_EQ(viewChanges(story, story.now(), 2.0), Changes{});
    EXPECT_TRUE(story.exists("ScareTrigger"));
    EXPECT_EQ(story.timesPlayed("Sting"), 0);
}

// The player stands in the volume when the flash ends and his object comes back on: that is an
// entry, and its own scare (no lead-in here) is on screen when the first one removes the trigger.
TEST(JumpscareTest, TheTriggerGivesTheViewBackWhenAnotherOfItsScaresIsShowingAsItGoes) {
    StoryFixture story;
    story.game.component<JumpscareTrigger>("ScareTrigger").firstTime = 0.0f;
    story.enter("Player", "ScareTrigger");
    EXPECT_FALSE(scareView(story)) << "a zero lead-in flashes on the next frame";
    EXPECT_EQ(viewChanges(story, story.now(), 1.0), (Changes{20, 320, 360, 420}));
    EXPECT_FALSE(story.exists("ScareTrigger"));
    EXPECT_EQ(story.timesPlayed("Sting"), 2);
}

TEST(JumpscareTest, TheFirstFrameScareFlashesOnceAndAZeroWaitLastsAFrame) {
    struct Case {
        float firstTime, secondTime;
        Changes changes;
    };
    for (const Case& c : {Case{0.4f, 0.2f, {400, 600}}, Case{0.0f, 0.2f, {20, 220}}, Case{0.4f, 0.0f, {400, 420}},
                          Case{0.0f, 0.0f, {20, 40}}}) {
        StoryFixture story;
        auto& scare = story.game.component<JumpscareNew>("ScareNew");
        scare.firstTime = c.firstTime;
        scare.secondTime = c.secondTime;
        const double first = arm(story, "ScareNew");
        EXPECT_EQ(viewChanges(story, first, 2.0), c.changes) << c.firstTime << ", " << c.secondTime;
        EXPECT_EQ(story.timesPlayed("Sting"), 1);
        EXPECT_TRUE(story.exists("ScareNew")) << "it stays, idle";
    }
}

TEST(JumpscareTest, ASwitchedOffFirstFrameScareEndsAndHandsTheViewBack) {
    struct Case {
        const char* name;
        double intoFlash;  // seconds from the first frame to a moment inside a flash
    };
    for (const Case& c : {Case{"ScareNew", 0.5}, Case{"ScareMM", 0.25}}) {
        const char* name = c.name;
        SCOPED_TRACE(name);
        StoryFixture story;
        const double first = arm(story, name);
        const Changes on = viewChanges(story, first, c.intoFlash);
        ASSERT_FALSE(on.empty());
        ASSERT_TRUE(scareView(story)) << "mid-flash";
        story.game.object(name).setActive(false);
        EXPECT_EQ(viewChanges(story, story.now(), 2.0), Changes{}) << "no flash after it is off";
        EXPECT_FALSE(scareView(story));
        EXPECT_TRUE(story.game.object("Player").activeSelf());
    }
}

TEST(JumpscareTest, TheTripleScareFlashesThreeTimesRestartingTheSound) {
    StoryFixture story;
    const double first = arm(story, "ScareMM");
    EXPECT_EQ(viewChanges(story, first, 3.0), (Changes{200, 300, 600, 800, 1200, 1500}));
    EXPECT_EQ(story.timesPlayed("Sting"), 3);
}

TEST(JumpscareTest, APauseHoldsAScareInTheStateItIsIn) {
    StoryFixture story;
    const double first = arm(story, "ScareMM");
    Changes all;
    auto runTo = [&](double seconds) {
        for (long change : viewChanges(story, first, seconds)) all.push_back(change);
    };
    for (double pauseAt : {0.26, 0.5}) {  // in the first flash, and between the first and second
        runTo(pauseAt);
        const bool held = scareView(story);
        story.setTimeScale(0.0f);
        for (int frame = 0; frame < 100; ++frame) {
            story.game.step(1);
            ASSERT_EQ(scareView(story), held) << "paused at " << pauseAt;
        }
        story.setTimeScale(1.0f);
    }
    runTo(3.0);
    EXPECT_EQ(all, (Changes{200, 300, 600, 800, 1200, 1500})) << "in game time, as if never paused";
}

TEST(JumpscareTest, ThePlainScareFiresForAnyColliderAndGoesAfterTwoSeconds) {
    StoryFixture story;
    story.enter("Crate", "Scare");
    const double entry = story.now();
    EXPECT_TRUE(story.game.object("ScareFace").activeSelf());
    EXPECT_EQ(story.timesPlayed("Shriek"), 1);
    story.game.runFor(1.98);
    EXPECT_TRUE(story.game.object("ScareFace").activeSelf());
    story.game.step(1);
    EXPECT_NEAR(story.now() - entry, 2.0, 1e-9);
    EXPECT_FALSE(story.game.object("ScareFace").activeSelf());
    EXPECT_FALSE(story.exists("Scare"));
}

TEST(JumpscareTest, EachEntryOfThePlainScareStartsAScareAndTheFirstToEndRemovesIt) {
    StoryFixture story;
    story.enter("Crate", "Scare");
    const double first = story.now();
    story.leave("Crate");
    story.game.runFor(0.98);
    story.enter("Player", "Scare");
    EXPECT_EQ(story.timesPlayed("Shriek"), 2);
    while (story.now() - first < 2.0 - 1e-9) story.game.step(1);
    EXPECT_FALSE(story.exists("Scare")) << "the first scare's end removes it, the second's with it";
    EXPECT_FALSE(story.game.object("ScareFace").activeSelf());
}

}  // namespace
}  // namespace lurk
