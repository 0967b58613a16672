/*
 * Checks how presses are shared out among overlapping widgets and what they do to the input axes
 * and buttons. Tests queue pointer or finger lines timed from the next frame, step frames of 0.02
 * s, then read Input, the slider's value or the sounds played. A press goes to the topmost widget
 * under it, later objects lying above earlier ones, and that widget keeps the pointer until
 * release even when it moves away. Mouse axes should therefore move only for a press that began on
 * the look area.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/ui.h"
#include "engine/ui/script_from_next_frame.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A 1280 x 720 screen (origin bottom left) with, in hierarchy order:
//   LookArea  the right half                  x 640..1280, y 0..720
//   Stick     the joystick, 200 square        x 100..300,  y 100..300
//   Interact  a TouchButton over the look area x 1130..1230, y 50..150
//   Ok        a Button over the look area's edge x 590..690, y 335..385
//   Volume    a Slider 0..10                   x 540..740,  y 135..185
//   Backdrop  a panel over everything, off
constexpr const char* kScreen = R"({ "objects": [
  { "name": "LookArea", "components": [
      { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "TouchLookArea", "sensitivity": 0.1 } ] },
  { "name": "Stick",
    "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
                      "sizeDelta": [200, 200] },
                    { "type": "Image" }, { "type": "JoystickControll" } ],
    "children": [ { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" } ] } ] },
  { "name": "Interact", "components": [
      { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-100, 100] },
      { "type": "TouchButton", "buttonName": "Interact" } ] },
  { "name": "Beep", "components": [ { "type": "AudioSource", "clip": { "name": "Beep", "length": 0.1 } } ] },
  { "name": "Ok", "components": [
      { "type": "RectTransform", "sizeDelta": [100, 50] },
      { "type": "Button", "onClick": [ { "target": "@Beep", "call": "AudioSource.Play" } ] } ] },
  { "name": "Volume", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 50] },
      { "type": "Slider", "minValue": 0, "maxValue": 10, "value": 5 } ] },
  { "name": "Backdrop", "active": false, "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Panel" } ] }
] })";

class PointerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kScreen);
        game.step(1);
    }
    void script(const std::string& lines) { scriptFromNextFrame(game, lines); }
    Input& input() { return game.engine().input(); }
    // Counts over the whole run, so a later part of a test expects the earlier total when nothing
    // new was clicked.
    int beeps() {
        int count = 0;
        for (const PlayedSound& sound : game.engine().audio().played()) count += sound.clip == "Beep";
        return count;
    }

    TestEngine game;
};

TEST_F(PointerEventsTest, AClickOnAButtonCallsItOnceAndOnlyAReleaseInsideItClicks) {
    // x 640 is also the left edge of the look area, so the button has to win the press for Mouse X
    // to stay 0.
    script("+0 pointer down 640 360\n+0.04 pointer up\n");
    game.step(1);
    EXPECT_TRUE(input().pointerTaken(kMousePointer));
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);
    // The release falls on the third frame; the pointer is let go with it.
    game.step(3);
    EXPECT_EQ(beeps(), 1);
    EXPECT_FALSE(input().pointerTaken(kMousePointer));

    // Pressed inside Ok, which starts at 590, 335, and released far outside, so the count must
    // stay at 1.
    script("+0 pointer down 600 340\n+0.02 pointer move 900 500\n+0.04 pointer up\n");  // off the button to let go
    game.step(4);
    EXPECT_EQ(beeps(), 1);

    // Left of and above every active widget, so no widget takes the pointer.
    script("+0 pointer down 20 700\n+0.02 pointer up\n");  // on nothing
    game.step(1);
    EXPECT_FALSE(input().pointerTaken(kMousePointer));
    game.step(2);
    EXPECT_EQ(beeps(), 1);

    // Backdrop comes last in the hierarchy, so once active it lies over Ok.
    game.object("Backdrop").setActive(true);
    script("+0 pointer down 640 360\n+0.02 pointer up\n");  // a visible panel over it takes the press
    game.step(3);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(PointerEventsTest, AnAdvertOnScreenTakesNewPressesButLetsAHeldOneEnd) {
    script("+0 pointer down 1180 100\n");  // holding the touch button when the advert comes
    game.step(1);
    // Without a held button at this point, finding it released later would prove nothing.
    ASSERT_TRUE(input().getButton("Interact"));
    game.engine().ads().showInterstitial();
    // The release comes in the first frame and the new press in the second, so one script covers
    // both an old press and a new one under the advert.
    script("+0 pointer up\n+0.02 pointer down 640 360\n+0.04 pointer up\n");  // let go, then click where Ok is
    game.step(4);
    EXPECT_FALSE(input().getButton("Interact")) << "the held press ended under the advert";
    EXPECT_EQ(beeps(), 0) << "the click fell on the advert, not on the button beneath";
    // Waits the advert's whole display time, on top of the four frames already run.
    game.runFor(game.engine().ads().placeholderSeconds);
    script("+0 pointer down 640 360\n+0.02 pointer up\n");
    game.step(3);
    EXPECT_EQ(beeps(), 1) << "with the advert gone the button answers again";
}

TEST_F(PointerEventsTest, ASliderJumpsToThePressAndFollowsTheDragAcrossItsWidth) {
    auto& volume = game.component<Slider>("Volume");
    // The track runs from x 540 to 740 for values 0 to 10: 590 is a quarter along, giving 2.5, and
    // 690 three quarters, giving 7.5. At 2000 and 0 the pointer is off the slider but still drags
    // it, and the value stops at the ends of the range.
    script("+0 pointer down 590 160\n+0.02 pointer move 690 170\n+0.04 pointer move 2000 170\n"
           "+0.06 pointer move 0 170\n+0.08 pointer up\n");
    game.step(1);
    EXPECT_FLOAT_EQ(volume.value(), 2.5f);
    game.step(1);
    EXPECT_FLOAT_EQ(volume.value(), 7.5f);
    game.step(1);
    EXPECT_FLOAT_EQ(volume.value(), 10.0f);
    game.step(1);
    EXPECT_FLOAT_EQ(volume.value(), 0.0f);
}

TEST_F(PointerEventsTest, ATouchButtonHoldsItsButtonForExactlyTheFramesItIsPressed) {
    // One frame is 0.02 s, so the release at 0.10 falls on frame 5 and the second press at 0.20 on
    // frame 10, counting from 0. That press, at x 1100, misses the button, which starts at 1130.
    script("+0 pointer down 1180 100\n+0.02 pointer move 1200 120\n+0.10 pointer up\n+0.20 pointer down 1100 100\n");
    std::string held, pointer;
    for (int frame = 0; frame < 14; ++frame) {
        game.step(1);
        // Down is asked first because getButton is true in the first frame of a press as well.
        held += input().getButtonDown("Interact") ? 'D' : input().getButton("Interact") ? 'H' : '.';
        pointer += input().pointerWentDown() ? 'D' : input().pointerHeld() ? 'H' : '.';
        EXPECT_EQ(input().getAxis("Mouse X"), 0.0f) << "the button is on top of the look area";
    }
    EXPECT_EQ(pointer, "DHHHH.....DHHH");
    EXPECT_EQ(held, "DHHHH.........") << "the last press falls on the look area beside it";
}

TEST_F(PointerEventsTest, AFingerOnTheJoystickAndAnotherOnTheLookAreaWorkTogether) {
    // Frame by frame: finger 0 presses, finger 1 presses, both move, nothing happens, then finger
    // 0 lifts while finger 1 moves back.
    script("+0 finger 0 down 300 200\n+0.02 finger 1 down 1000 400\n+0.04 finger 1 move 1010 395\n"
           "+0.04 finger 0 move 100 200\n+0.08 finger 0 up\n+0.08 finger 1 move 1000 400\n");
    game.step(1);
    // The stick's centre is at x 200 and it is 200 wide, so 100 to the right gives 100 / 200 =
    // 0.5.
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 0.5f);
    EXPECT_TRUE(input().pointerTaken(0));
    game.step(1);
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 0.5f);
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f) << "pressed, not moved";
    game.step(1);
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), -0.5f);
    // Finger 1 moved by (10, -5), and the sensitivity of 0.1 makes that 1.0 and -0.5. Finger 0
    // moved 200 to the left in the same frame and must not add to it.
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), -0.5f);
    game.step(1);
    EXPECT_EQ(input().getAxis("Mouse X"), 0.0f) << "no motion this frame";
    // The stick reports where the finger is held and keeps its value without motion, while the
    // look axes report only the motion of the current frame.
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), -0.5f);
    game.step(1);
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f) << "released";
    EXPECT_FALSE(input().pointerTaken(0));
    // Finger 1 goes on steering the look after finger 0 has lifted: (-10, 5) x 0.1.
    EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), -1.0f);
    EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), 0.5f);
}

}  // namespace
}  // namespace lurk
