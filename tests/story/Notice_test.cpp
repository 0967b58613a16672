/*
 * Shows a notice line through an action list and by direct calls, then checks its text, its sound
 * and the frame in which it disappears. The line is a Text object under the Hud, apart from the
 * Notice components that switch it on and off, and both notices share it. Timings step to the last
 * frame in which the line must still show and then one frame further.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/InteractCallEvent.h"
#include "story/Notice.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A notice line at the bottom of the screen, shown by a puzzle's action list; a second notice
// carries its own AudioSource. Frames of 0.02 s.
const char* kNoticeScene = R"({ "objects": [
  { "name": "Camera", "tag": "MainCamera", "position": [1, 2, 3], "components": [ { "type": "Camera" } ] },
  { "name": "Hud", "children": [ { "name": "Line", "active": false, "components": [ { "type": "Text" } ] } ] },
  { "name": "Notice", "components": [
      { "type": "Notice", "text": "@Hud/Line", "showTime": 1, "sound": { "name": "Chime", "length": 1 } } ] },
  { "name": "Loud", "components": [
      { "type": "Notice", "text": "@Hud/Line", "sound": { "name": "Bell", "length": 1 } }, { "type": "AudioSource" } ] },
  { "name": "Puzzle", "components": [ { "type": "InteractCallEvent", "interactEvent": [
      { "target": "@Notice", "call": "Notice.Show", "arg": "The bolt slides back." } ] } ] }
] })";

class NoticeTest : public ::testing::Test {
protected:
    NoticeTest() {
        game.loadText(kNoticeScene);
        game.log().enableTrace("level");
        // This one frame puts the clock at 0.02, the time the traced line below is expected to
        // carry.
        game.step(1);
    }
    bool shown() { return game.object("Hud/Line").activeSelf(); }
    std::string line() { return game.component<Text>("Hud/Line").text; }
    Notice& notice() { return game.component<Notice>("Notice"); }
    // Gives the first record of the clip, or null if it was never played. The pointer goes into
    // the audio system's own list, so read it before another sound can be added.
    const PlayedSound* playedSound(const std::string& clip) {
        for (const PlayedSound& sound : game.engine().audio().played()) {
            if (sound.clip == clip) return &sound;
        }
        return nullptr;
    }

    TestEngine game;
};

TEST_F(NoticeTest, AnActionListShowsTheLineWithItsSoundUntilShowTimeIsOver) {
    game.component<InteractCallEvent>("Puzzle").InteractCall();
    EXPECT_TRUE(shown());
    EXPECT_EQ(line(), "The bolt slides back.");
    const PlayedSound* chime = playedSound("Chime");
    ASSERT_NE(chime, nullptr);
    EXPECT_TRUE(chime->atPoint);  // flat: where the listener is
    EXPECT_EQ(chime->position, vec3(1, 2, 3));
    EXPECT_TRUE(game.log().contains("   0.02 level: notice: The bolt slides back."));

    // Shown at 0.02 with a showTime of 1, the line is still there at 1.00 and must be gone at
    // 1.02.
    game.runFor(0.98);
    EXPECT_TRUE(shown());
    game.step(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(game.engine().audio().played().size(), 1u);  // once
}

TEST_F(NoticeTest, ALaterShowStartsTheTimeAgain) {
    notice().Show("First");
    game.runFor(0.6);
    notice().Show("Second");
    // The first notice alone would end 1 s after it began, but this runs to 1.58 s after it. The
    // line still showing means the first wait no longer hides it.
    game.runFor(0.98);
    EXPECT_TRUE(shown());
    EXPECT_EQ(line(), "Second");
    game.step(1);
    EXPECT_FALSE(shown());
}

TEST_F(NoticeTest, AnAudioSourceBesideItPlaysTheSoundAndTheLineShowsThreeSecondsByDefault) {
    // This notice sets no showTime, so the 3 s come from the component's default. Its own
    // AudioSource plays the bell as a one-shot, in place of a sound at the listener's position.
    game.component<Notice>("Loud").Show("Heard");
    const PlayedSound* bell = playedSound("Bell");
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->source, "Loud");
    EXPECT_TRUE(bell->oneShot);
    game.runFor(2.98);
    EXPECT_TRUE(shown());
    game.step(1);
    EXPECT_FALSE(shown());
}

TEST_F(NoticeTest, SwitchedOffWhileShowingItTakesItsLineAway) {
    notice().Show("Gone soon");
    // The line is not a child of the notice, so it would stay on if the notice did not hide it
    // itself. No frame is stepped: it must go within this call.
    game.object("Notice").setActive(false);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace lurk
