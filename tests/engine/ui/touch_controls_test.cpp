/*
 * Plays scripted fingers and a pointer against a small scene and reads the outcome from the
 * player: a drag on the look area turns him, a press on the crouch button toggles his crouch
 * without turning him. Script times count from the frame about to run, so a test writes its script
 * first and then steps the game; a change at 0.0 arrives in the first step and one at 0.02 in the
 * second.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "player/PlayerController.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// The player on a floor, a look area over the whole screen and a crouch button on top of it at
// the bottom left (x 0..100, y 0..100).
constexpr const char* kScene = R"({ "objects": [
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "Player", "tag": "Player", "position": [0, 0.92, 0],
    "components": [ { "type": "CharacterMover", "height": 1.8, "radius": 0.3 },
                    { "type": "PlayerController", "cameraTransform": "@Player/Camera", "mouseSensetivity": 50,
                      "footSteps": [ { "name": "Step0", "length": 0.2 }, { "name": "Step1", "length": 0.2 } ] },
                    { "type": "AudioSource" }, { "type": "Inventory" } ],
    "children": [ { "name": "Camera", "position": [0, 0.7, 0] } ] },
  { "name": "LookArea", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "TouchLookArea", "sensitivity": 0.1 } ] },
  { "name": "CrouchButton", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0] },
      { "type": "TouchButton", "buttonName": "Crouch" } ] } ] })";

class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kScene);
        game.step(5);  // settle on the floor
    }
    // Lines of "<seconds from the next frame> <change>".
    void script(std::initializer_list<std::pair<double, const char*>> lines) {
        // The clock is read when the script is written, so a second script in the same test starts
        // after the frames already stepped.
        const double next = game.engine().time().preciseRealTime() + game.dt;
        std::string text;
        for (const auto& [at, change] : lines) text += std::to_string(next + at) + " " + change + "\n";
        game.script(text);
    }
    TestEngine game;
};

TEST_F(TouchControlsTest, ADragOnTheLookAreaTurnsThePlayerByItsMotionInTheFrameItMoves) {
    script({{0.0, "finger 4 down 600 300"}, {0.02, "finger 4 move 650 300"}, {0.1, "finger 4 up"}});
    Transform& body = game.object("Player").transform();
    const float before = body.eulerAngles().y;
    game.step(1);
    EXPECT_NEAR(body.eulerAngles().y, before, 1e-4f) << "a press alone does not turn";
    game.step(1);
    // 50 px x 0.1 = 5 on "Mouse X"; the controller turns 5 x (50 x 2) x 0.02 s = 10 degrees.
    EXPECT_NEAR(body.eulerAngles().y, before + 10.0f, 1e-3f);
    // Six more frames run from 0.04 to 0.14 s, past the lift at 0.1 s.
    game.step(6);
    EXPECT_NEAR(body.eulerAngles().y, before + 10.0f, 1e-3f) << "held still, then lifted";
}

TEST_F(TouchControlsTest, TheCrouchButtonCrouchesThePlayerAndADragOnItDoesNotTurnHim) {
    auto& player = game.component<PlayerController>("Player");
    Transform& body = game.object("Player").transform();
    const float before = body.eulerAngles().y;
    // The pointer travels 40 px to the right; had the look area taken it, the turn would be 40 x
    // 0.1 x 100 x 0.02 s = 8 degrees. The end point is still on the button.
    script({{0.0, "pointer down 50 50"}, {0.02, "pointer move 90 60"}, {0.06, "pointer up"}});
    game.step(1);
    EXPECT_TRUE(player.crouch) << "in the frame of the press";
    game.step(4);
    EXPECT_TRUE(player.crouch) << "held, then released: one toggle";
    EXPECT_NEAR(body.eulerAngles().y, before, 1e-4f);
    // Releasing the first press left him crouched, so it takes a second press to bring him up.
    script({{0.0, "pointer down 50 50"}, {0.02, "pointer up"}});
    game.step(2);
    EXPECT_FALSE(player.crouch);
}

}  // namespace
}  // namespace lurk
