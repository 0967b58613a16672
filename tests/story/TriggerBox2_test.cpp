/*
 * Walks tagged objects into trigger volumes and checks what an entry sets off: a subtitle, sounds,
 * messages, animation, a spawned copy and objects switched on or off. An entry with a matching tag
 * and some count left fires the trigger; otherwise the trigger removes itself without effect. The
 * subtitle is read from the GUI's drawn commands, so the tests see what reached the screen and not
 * just a flag. An object has to leave a volume before it can enter it again.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/app.h"
#include "platform/gui.h"
#include "story/TriggerBox2.h"
#include "story/story_fixture.h"

namespace lurk {
namespace {

// The label the last GUI pass drew; null when it drew none.
const GuiCommand* subtitle(StoryFixture& story) {
    // Stops at the first label, so it stands for the subtitle as long as nothing else draws one.
    // The pointer goes into the GUI's command list, which is why tests fetch it again after a
    // step.
    for (const GuiCommand& command : story.game.engine().gui().commands()) {
        if (command.kind == GuiCommand::Kind::Label) return &command;
    }
    return nullptr;
}

TEST(TriggerBox2Test, TheSubtitleIsA200By100BoxCentredAcrossWithItsTop100AboveTheBottom) {
    StoryFixture story;
    story.enter("Player", "Subtitle");
    struct Case {
        float width, height, left, top;
    };
    // Left is half the width, rounded down, less 100; top is the height less 100. The rounding
    // comes before the subtraction: 199 gives 99 - 100 = -1, where cutting -0.5 to a whole number
    // would give 0. Small screens push the box off the edge and it is not clamped.
    for (const Case& c : {Case{1280, 720, 540, 620}, Case{1281, 720, 540, 620}, Case{801, 601, 300, 501},
                          Case{200, 100, 0, 0}, Case{199, 150, -1, 50}, Case{1, 1, -100, -99}}) {
        story.game.engine().app().setScreenSize({c.width, c.height});
        story.game.step(1);
        const GuiCommand* label = subtitle(story);
        ASSERT_TRUE(label) << c.width << " x " << c.height;
        EXPECT_EQ(label->rect, (GuiRect{c.left, c.top, 200, 100})) << c.width << " x " << c.height;
    }
    const GuiCommand& label = *subtitle(story);
    EXPECT_EQ(label.text, "Who is there?");
    EXPECT_EQ(label.style.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label.style.fontSize, 22);
    EXPECT_EQ(label.style.normal.textColor, vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(label.style.fontStyle, FontStyle::Bold);
    EXPECT_EQ(label.style.font, "DejaVuSans");
}

TEST(TriggerBox2Test, WithTheDefaultsTheFirstEntryFiresWithNoSubtitleAndTheSecondRemovesTheTrigger) {
    StoryFixture story;
    story.enter("Player", "Quiet");
    EXPECT_FALSE(story.game.object("Lamp").activeSelf());
    EXPECT_FALSE(subtitle(story));
    EXPECT_FALSE(story.game.component<TriggerBox2>("Quiet").gotext);

    story.leave("Player");
    // Switched back on so that a second firing would show; the trigger must go without touching
    // it.
    story.game.object("Lamp").setActive(true);
    story.enter("Player", "Quiet");
    EXPECT_FALSE(story.exists("Quiet"));
    EXPECT_TRUE(story.game.object("Lamp").activeSelf());
}

TEST(TriggerBox2Test, ASpentCountOrAnotherTagRemovesTheTriggerWithoutEffect) {
    struct Case {
        int triggerCount;
        const char* walker;
    };
    // The first case has the right tag but no count left; the others have count left but the wrong
    // tag. Either is enough to remove the trigger.
    for (const Case& c : {Case{0, "Player"}, Case{1, "Crate"}, Case{5, "Crate"}}) {
        StoryFixture story;
        story.game.component<TriggerBox2>("Quiet").triggerCount = c.triggerCount;
        story.enter(c.walker, "Quiet");
        EXPECT_FALSE(story.exists("Quiet")) << c.walker << " with a count of " << c.triggerCount;
        // The player now stands where the trigger was. The lamp staying on shows that nothing of
        // it is left to fire.
        story.game.object("Player").transform().setPosition(vec3(0, 1, 0));  // later, the player
        story.game.step(1);
        EXPECT_TRUE(story.game.object("Lamp").activeSelf()) << c.walker << " with a count of " << c.triggerCount;
    }
}

TEST(TriggerBox2Test, AnEmptySecondTagMatchesOnlyAnObjectWithNoTag) {
    StoryFixture story;
    // The trigger's second tag is left empty, and here that equals the crate's tag. With its usual
    // tag the same crate removes the trigger, as in the test above.
    story.game.object("Crate").setTag("");
    story.enter("Crate", "Quiet");
    EXPECT_TRUE(story.exists("Quiet")) << "an untagged object fires it, as the empty second tag says";
    EXPECT_FALSE(story.game.object("Lamp").activeSelf());
}

TEST(TriggerBox2Test, OneEntryPlaysSendsCrossFadesSpawnsAndSwitches) {
    StoryFixture story;
    story.enter("Player", "Everything");  // the second tag

    const std::vector<PlayedSound>& played = story.game.engine().audio().played();
    const auto whisper = std::find_if(played.begin(), played.end(), [](const PlayedSound& s) { return s.clip == "Whisper"; });
    ASSERT_NE(whisper, played.end());
    EXPECT_EQ(whisper->source, "Everything");
    EXPECT_TRUE(whisper->oneShot);
    EXPECT_FLOAT_EQ(whisper->volume, 0.4f);
    EXPECT_EQ(story.timesPlayed("Whisper"), 1);
    EXPECT_EQ(story.timesPlayed("Static"), 1) << "the radio's Play, by message";

    auto& doll = story.game.component<ClipPlayer>("Doll");
    EXPECT_TRUE(doll.isPlaying("Turn"));
    // Both clips play at once during the cross-fade; 0.3 s later the old one must have stopped.
    EXPECT_TRUE(doll.isPlaying("Idle")) << "fading out, not cut";
    story.game.runFor(0.3);
    EXPECT_TRUE(doll.isPlaying("Turn"));
    EXPECT_FALSE(doll.isPlaying("Idle"));

    SceneObject* ghost = story.game.scene().find("Ghost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->transform().position(), vec3(20, 0, 4));
    const quat rotation = ghost->transform().rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when there is none.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-6f) << "no rotation, whatever the template's";

    EXPECT_TRUE(story.game.object("Candle").activeSelf());
    EXPECT_FALSE(subtitle(story));
}

TEST(TriggerBox2Test, WithNoSpawnPositionTheCopyGoesOneUnitAlongZFromTheTrigger) {
    StoryFixture story;
    auto& quiet = story.game.component<TriggerBox2>("Quiet");  // at (0, 1, 0), no spawnPosition
    // Giving the trigger a template but no place to put it brings in the fallback: (0, 1, 0) plus
    // one along z is (0, 1, 1).
    quiet.spawnGameobject = story.game.scene().findTemplate("Ghost");
    story.enter("Player", "Quiet");
    SceneObject* ghost = story.game.scene().find("Ghost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->transform().position(), vec3(0, 1, 1));
}

int subtitlesTraced(StoryFixture& story) {
    const auto& lines = story.game.log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        // Matches the end of the line because the log puts the time in front.
        return line.ends_with("level: subtitle: Who is there?");
    }));
}

TEST(TriggerBox2Test, AZeroTextTimeShowsTheSubtitleForOneFrameAndTheTraceTellsOnlyWhatWasDrawn) {
    {
        StoryFixture story;
        story.game.log().enableTrace("level");
        story.game.component<TriggerBox2>("Subtitle").textTime = 0.0f;
        story.enter("Player", "Subtitle");
        EXPECT_TRUE(subtitle(story)) << "drawn in the frame of the entry";
        EXPECT_EQ(subtitlesTraced(story), 1);
        story.game.step(1);
        EXPECT_FALSE(subtitle(story)) << "and in that frame only";
        // The count staying at 1 shows that the later frame, which drew nothing, traced nothing.
        EXPECT_EQ(subtitlesTraced(story), 1);
    }
    {
        // The player fires it and the crate, in the same physics tick, spends its one entry: the
        // trigger goes before its subtitle is ever drawn.
        StoryFixture story;
        story.game.log().enableTrace("level");
        auto& trigger = story.game.component<TriggerBox2>("Subtitle");
        trigger.triggerCount = 1;
        trigger.targetgameObject = &story.game.object("Lamp");
        // Placed without stepping, so the crate's entry is met in the same tick as the player's.
        story.game.object("Crate").transform().setPosition(story.game.object("Subtitle").transform().position());
        story.enter("Player", "Subtitle");
        // The order matters: had the crate come first, the trigger would have gone without firing,
        // and the missing subtitle would prove nothing.
        ASSERT_FALSE(story.game.object("Lamp").activeSelf()) << "the player's entry fired it";
        EXPECT_FALSE(story.exists("Subtitle"));
        EXPECT_FALSE(subtitle(story));
        EXPECT_EQ(subtitlesTraced(story), 0);
    }
}

TEST(TriggerBox2Test, EachFiringShowsTheSubtitleAndTheEarliestHideWins) {
    StoryFixture story;
    story.enter("Player", "Subtitle");
    const double first = story.now();
    story.leave("Player");
    story.game.runFor(0.5);
    story.enter("Player", "Subtitle");  // a second hide sequence, 0.54 s behind the first
    // Runs to the last frame before the first hide is due. The small margin absorbs rounding in
    // the summed frame times, which could otherwise add a frame.
    while (story.now() - first < 0.98 - 1e-9) {
        story.game.step(1);
        ASSERT_TRUE(subtitle(story)) << story.now() - first;
    }
    story.game.step(1);
    // The second firing is just 0.46 s old here, so a later entry does not extend the time on
    // screen.
    EXPECT_FALSE(subtitle(story)) << "the first hide, 1 s after the first entry";

    story.leave("Player");
    story.enter("Player", "Subtitle");  // the third and last
    EXPECT_TRUE(subtitle(story));
    story.leave("Player");
    // The fourth entry finds the count spent and removes the trigger. The second hide is not due
    // until 1.54 s after the first entry, so the subtitle's going is the removal's doing.
    story.enter("Player", "Subtitle");
    EXPECT_FALSE(story.exists("Subtitle"));
    EXPECT_FALSE(subtitle(story)) << "the trigger takes its subtitle with it";
}

TEST(TriggerBox2Test, APauseKeepsTheSubtitleUntilPlayResumesAndTheRestOfItsTimePasses) {
    StoryFixture story;
    story.enter("Player", "Subtitle");
    story.game.runFor(0.5);
    story.setTimeScale(0.0f);
    // Five seconds of frames pass while game time stands still, far more than the subtitle's 1 s.
    story.game.runFor(5.0);
    EXPECT_TRUE(subtitle(story));
    story.setTimeScale(1.0f);
    // 0.5 s before the pause and 0.48 s after it make 0.98, one frame short of the full second;
    // the next run completes it.
    story.game.runFor(0.48);
    EXPECT_TRUE(subtitle(story));
    story.game.runFor(0.02);
    EXPECT_FALSE(subtitle(story));
}

}  // namespace
}  // namespace lurk
