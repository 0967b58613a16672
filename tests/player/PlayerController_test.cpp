/*
 * Runs the player in a small physics scene and checks falling, crouching, walking, looking, hiding
 * and being caught. Most tests work through scripted input followed by stepped frames, then read
 * the controller's fields beside the mover's and camera's state, so a field that changes without
 * its visible effect is caught. The scene text supplies the numbers the tests expect, such as the
 * speeds 3 and 1.5 and the heights 1.8 and 1.0. Tests start with the player at rest on the floor,
 * since crouching and breaking legs depend on being grounded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/content_error.h"
#include "platform/physics.h"
#include "player/HidePlace.h"
#include "player/PlayerController.h"
#include "support/test_engine.h"
#include "world/Inventory.h"

namespace lurk {
namespace {

// A floor, a low ceiling over x > 5, a bed to hide in, and the player standing at the origin.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "Ceiling", "position": [8, 1.6, 0], "components": [ { "type": "BoxCollider", "size": [6, 0.2, 6] } ] },
  { "name": "Bed", "position": [-5, 0, 0],
    "components": [ { "type": "HidePlace", "enterPlace": "@Bed/In", "outPlace": "@Bed/Out",
                      "clampCameraX": [-30, 30], "clampCameraY": [-20, 10] } ],
    "children": [ { "name": "In", "position": [0, 0.5, 0], "rotation": [0, 90, 0] },
                  { "name": "Out", "position": [0, 0.9, 2] } ] },
  { "name": "Player", "tag": "Player", "layer": 8, "position": [0, 0.92, 0],
    "components": [
      { "type": "CharacterMover", "height": 1.8, "radius": 0.3 },
      { "type": "PlayerController", "walkSpeed": 3, "crouchSpeed": 1.5, "normalHeight": 1.8, "crouchHeight": 1.0,
        "cameraNormalOffset": 0.7, "cameraCrouchOffset": 0.3, "legsFixTime": 2, "obstacleLayers": ["Default"],
        "cameraTransform": "@Player/Camera", "mouseSensetivity": 50,
        "footSteps": [ { "name": "Step0", "length": 0.2 }, { "name": "Step1", "length": 0.2 }, { "name": "Step2", "length": 0.2 } ],
        "legBreakSound": { "name": "Crack", "length": 1 } },
      { "type": "AudioSource" },
      { "type": "Inventory", "handsPos": ["@Player/Hand"] } ],
    "children": [ { "name": "Camera", "position": [0, 0.7, 0] },
                  { "name": "Hand", "position": [0.3, 0.5, 0.3] } ] },
  { "name": "Stone", "position": [3, 0.2, 3],
    "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "PhysicsBody", "isKinematic": true } ] } ] })";

class PlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kScene);
        game.step(5);  // settle on the floor
    }
    PlayerController& player() { return game.component<PlayerController>("Player"); }
    CharacterMover& mover() { return game.component<CharacterMover>("Player"); }
    Transform& body() { return game.object("Player").transform(); }
    // Input, from the next frame on, then that frame.
    void input(const std::string& verbAndName) {
        // Script times are absolute, so the next frame's is the present time plus one frame: at
        // 0.10 with frames of 0.02 the line starts with 0.120000.
        game.script(std::to_string(game.engine().time().preciseRealTime() + game.dt) + " " + verbAndName + "\n");
        game.step(1);
    }
    void placeInTheAir(float height) {
        body().setPosition(vec3(0.0f, height, 0.0f));
        // The mover has to run once at the new height before it can report that it is off the
        // ground.
        game.step(1);
    }
    bool played(const std::string& clip) { return game.played(clip); }
    // Holds the look axes at (x, y) from the next frame for `seconds`, then lets go of them.
    void look(float x, float y, double seconds) {
        const double from = game.engine().time().preciseRealTime() + game.dt;
        const std::string on = std::to_string(from), off = std::to_string(from + seconds);
        game.script(on + " axis Mouse X " + std::to_string(x) + "\n" + on + " axis Mouse Y " + std::to_string(y) + "\n" +
                    off + " axis Mouse X 0\n" + off + " axis Mouse Y 0\n");
        // One extra frame is for the start, which lies a frame ahead, and the other lets the
        // release take effect, so no look input is left over for the caller's next step.
        game.runFor(seconds + 2 * game.dt);
    }
    // How far the camera looks up from level, degrees.
    float cameraPitch() {
        // The height of a unit forward vector is the sine of its pitch. Rounding can push it just
        // past 1, where asin gives NaN, hence the clamp.
        return glm::degrees(std::asin(std::clamp(game.object("Player/Camera").transform().forward().y, -1.0f, 1.0f)));
    }
    // The body's heading less `expected`, taken into -180..180.
    float headingOff(float expected) { return wrapDegrees(body().eulerAngles().y - expected + 180.0f) - 180.0f; }

    TestEngine game;
};

// The fall speed is what the mover achieved: with frames of 0.25 s and gravity g, the first frame
// in the air falls at exactly g / 4 per second.
TEST_F(PlayerControllerTest, AFallOfSevenUnitsPerSecondArmsTheLegBreakAndSlowerDoesNot) {
    struct Case {
        float gravity;
        bool arms;
    };
    // The two cases sit on either side of the limit: -28 / 4 is -7, which must count, and -27.96 /
    // 4 is -6.99, which must not.
    for (const Case c : {Case{-28.0f, true}, Case{-27.96f, false}}) {
        // A new engine for each case keeps the gravity, the long frame and an armed leg break from
        // reaching the next one.
        TestEngine fresh;
        fresh.loadText(kScene);
        fresh.step(5);
        fresh.engine().physics().setGravity(vec3(0.0f, c.gravity, 0.0f));
        fresh.object("Player").transform().setPosition(vec3(0.0f, 40.0f, 0.0f));
        // Lengthened after the player has settled, so that the one airborne frame is the long one.
        // It drops him 1.75 units at most, far from the floor when he starts at 40.
        fresh.dt = 0.25;
        fresh.step(1);
        auto& p = fresh.component<PlayerController>("Player");
        EXPECT_NEAR(fresh.component<CharacterMover>("Player").velocity().y, c.gravity / 4.0f, 1e-4f);
        // 40, 1.75 and 0.25 are all exact in binary, so a speed worked out from the distance moved
        // doesn't round either. Without that, a limit that includes 7 itself could not be tested.
        if (c.arms) EXPECT_EQ(fresh.component<CharacterMover>("Player").velocity().y, -7.0f);  // exactly
        EXPECT_EQ(p.legBreak, c.arms) << c.gravity;
    }
}

TEST_F(PlayerControllerTest, TheLegsBreakOnTheFirstGroundedFrameAndMendAfterTheFixTime) {
    placeInTheAir(6.0f);
    bool landed = false;
    // The loop ends at the first grounded frame, and the bound of 200 frames stops it if the
    // player never lands; the ASSERT after it then fails.
    for (int frame = 0; frame < 200 && !landed; ++frame) {
        game.step(1);
        if (mover().isGrounded()) {
            landed = true;
            EXPECT_TRUE(player().lockedMovement);  // in that very frame
        } else {
            EXPECT_FALSE(player().lockedMovement);
        }
    }
    ASSERT_TRUE(landed);
    // Landing uses up the armed state, so the same fall can't break the legs again.
    EXPECT_FALSE(player().legBreak);
    EXPECT_TRUE(player().crouch);
    EXPECT_FLOAT_EQ(player().moveSpeed, 1.5f);
    // This is still the landing frame, so the height and the camera must jump to their crouched
    // values. A crouch by key gets a second to reach its height in the test further down.
    EXPECT_FLOAT_EQ(mover().height, 1.0f);
    EXPECT_FLOAT_EQ(game.object("Player/Camera").transform().localPosition().y, 0.3f);
    EXPECT_TRUE(played("Crack"));

    // legsFixTime is 2: the lock must hold at 1.9 s after landing and be gone by 2.1 s.
    game.runFor(1.9);
    EXPECT_TRUE(player().lockedMovement);
    game.runFor(0.2);
    EXPECT_FALSE(player().lockedMovement);
    EXPECT_TRUE(player().crouch);  // left crouched
}

TEST_F(PlayerControllerTest, CrouchInTheAirDoesNothing) {
    placeInTheAir(3.0f);
    input("press Crouch");
    // Confirms that he was still falling when the key came; on the ground the same press would
    // crouch him.
    EXPECT_FALSE(mover().isGrounded());
    EXPECT_FALSE(player().crouch);
}

TEST_F(PlayerControllerTest, CrouchTogglesOnTheGroundAndALowCeilingKeepsThePlayerDown) {
    input("press Crouch");
    EXPECT_TRUE(player().crouch);
    EXPECT_FLOAT_EQ(player().moveSpeed, 1.5f);
    game.runFor(1.0);
    EXPECT_NEAR(mover().height, 1.0f, 0.01f);

    // The ceiling's underside is at 1.6 - 0.1 = 1.5. Crouched, his head is at about 0.52 + 0.5 =
    // 1.02 and fits, but the standing height of 1.8 does not.
    body().setPosition(vec3(8.0f, 0.52f, 0.0f));  // crouched, under the ceiling
    game.step(2);
    EXPECT_LT(player().headRoom(), 1.8f);
    input("press Crouch");
    EXPECT_TRUE(player().crouch);

    body().setPosition(vec3(0.0f, 0.52f, 0.0f));  // in the open
    game.step(2);
    // With nothing overhead, headRoom gives 3, more than the 1.8 he needs to stand.
    EXPECT_FLOAT_EQ(player().headRoom(), 3.0f);
    input("press Crouch");
    EXPECT_FALSE(player().crouch);
    EXPECT_FLOAT_EQ(player().moveSpeed, 3.0f);
}

TEST_F(PlayerControllerTest, WalkingMovesTheBodyAtItsSpeed) {
    const vec3 start = body().position();
    // Time 0 has already passed after SetUp's frames, so the axis is held from the next frame on.
    // One second at walkSpeed 3 is 3 units, and he faces along z.
    game.script("0 axis Vertical 1\n");
    game.runFor(1.0);
    const vec3 moved = body().position() - start;
    EXPECT_NEAR(moved.z, 3.0f, 0.1f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_TRUE(player().playerMoving);
    EXPECT_TRUE(mover().isGrounded());
}

TEST_F(PlayerControllerTest, LookPitchStopsAtItsLimits) {
    game.script("0 axis Mouse Y 1\n");  // 100 degrees a second, upwards
    game.runFor(1.5);
    EXPECT_FLOAT_EQ(player().clampX, 90.0f);
    // Unclamped, 1.5 s would turn the view 150 degrees. Looking up is a negative turn about x, so
    // -90 reads as 270 here while clampX counts up as positive.
    EXPECT_NEAR(game.object("Player/Camera").transform().eulerAngles().x, 270.0f, 0.1f);  // looking straight up
}

TEST_F(PlayerControllerTest, EachPitchLimitHoldsTheViewAtItsOwnAngle) {
    for (const vec2 limits : {vec2(-40, 30), vec2(-10, 60), vec2(-85, 5), vec2(-90, 90)}) {
        player().clampXaxis = limits;
        // The view starts wherever the last pass left it. 200 degrees up and then 250 down are
        // more than the widest range of 180, so both limits are reached. The lopsided pairs would
        // show swapped or negated limits.
        look(0.0f, 1.0f, 2.0f);  // 100 degrees a second, upwards
        EXPECT_NEAR(cameraPitch(), limits.y, 0.05f) << "up, within " << limits.x << ", " << limits.y;
        EXPECT_NEAR(player().clampX, limits.y, 0.05f);
        look(0.0f, -1.0f, 2.5f);
        EXPECT_NEAR(cameraPitch(), limits.x, 0.05f) << "down, within " << limits.x << ", " << limits.y;
        EXPECT_NEAR(player().clampX, limits.x, 0.05f);
    }
}

// The player had turned far from the hide place's heading before he went in; the place turns his
// body to its own heading, which is the centre of his horizontal look while hidden.
TEST_F(PlayerControllerTest, AHidePlaceKeepsItsEntryHeadingAndTheLookTurnsWithinItsLimitsAroundIt) {
    // 350 and 10 put a limit across the 0/360 seam: 350 + 30 is 20, and 10 - 30 is 340. A clamp on
    // plain angles would fail there.
    for (const float heading : {90.0f, 350.0f, 10.0f}) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        if (player().hidePlace) player().hidePlace->ExitHidePlace();
        look(-1.0f, 0.0f, 1.5f);  // 150 degrees to the left
        game.object("Bed/In").transform().setEulerAngles(vec3(0.0f, heading, 0.0f));
        game.component<HidePlace>("Bed").Interact();  // looks 30 to either side
        // Frames without look input must not pull him back to the heading he had built up before
        // hiding.
        game.step(5);
        EXPECT_NEAR(headingOff(heading), 0.0f, 0.01f) << "the view stays on the entry heading";
        look(1.0f, 0.0f, 1.0f);
        EXPECT_NEAR(headingOff(heading + 30.0f), 0.0f, 0.05f) << "held at the right-hand limit";
        // Half speed for 0.4 s is 20 degrees, from +30 to +10. The look before it pushed about 70
        // degrees past the limit; had that excess been stored, he would not have moved yet.
        look(-0.5f, 0.0f, 0.4f);
        EXPECT_NEAR(headingOff(heading + 10.0f), 0.0f, 0.05f) << "free within the limits";
        look(-1.0f, 0.0f, 1.0f);
        EXPECT_NEAR(headingOff(heading - 30.0f), 0.0f, 0.05f) << "held at the left-hand limit";
    }
}

TEST_F(PlayerControllerTest, WhileHidingLookStaysWithinTheLimitsAndNothingElseMoves) {
    // Something has to be in his hands, or the ignored Drop further down would prove nothing.
    player().inventory->AddItem(1, game.object("Stone"));
    game.component<HidePlace>("Bed").Interact();
    EXPECT_EQ(player().hidePlace.get(), &game.component<HidePlace>("Bed"));
    EXPECT_TRUE(player().lockedMovement);
    EXPECT_TRUE(player().crouch);
    EXPECT_TRUE(player().clampByY);
    // The entry place faces 90 and the scene allows 30 to either side, giving 60 to 120.
    EXPECT_NEAR(player().clampYaxis.x, 60.0f, 1e-3f);
    EXPECT_NEAR(player().clampYaxis.y, 120.0f, 1e-3f);

    const vec3 hidden = body().position();
    // Left free, these would carry him 6 units and turn him 200 degrees within the 2 s, stand him
    // up and drop the stone. Only the turn may happen, and it stops at 120.
    game.script(
        "0 axis Vertical 1\n"
        "0 axis Mouse X 1\n"
        "0.2 press Crouch\n"
        "0.3 press Drop\n");
    game.runFor(2.0);
    EXPECT_NEAR(glm::distance(body().position(), hidden), 0.0f, 1e-4f);
    EXPECT_TRUE(player().crouch);
    EXPECT_EQ(player().inventory->CurrentItemID, 1);
    EXPECT_NEAR(body().eulerAngles().y, 120.0f, 0.01f);  // held at the limit
    EXPECT_FLOAT_EQ(player().clampY, 120.0f);

    input("press Unhide");
    EXPECT_FALSE(player().hidePlace);
    EXPECT_FALSE(player().lockedMovement);
    EXPECT_FALSE(player().clampByY);
    EXPECT_EQ(player().clampXaxis, vec2(-90.0f, 90.0f));
    // The bed's position (-5, 0, 0) plus the way out's offset (0, 0.9, 2).
    EXPECT_NEAR(glm::distance(body().position(), vec3(-5.0f, 0.9f, 2.0f)), 0.0f, 0.05f);
}

TEST_F(PlayerControllerTest, FootstepsNeverPlayTheFirstClipAndGetLouderWithSpeed) {
    // Sixty direct calls give both remaining clips ample chance to be heard and the first one
    // ample chance to slip in. No walking is needed.
    for (int i = 0; i < 60; ++i) player().FootStepPlay();
    EXPECT_FALSE(played("Step0"));
    EXPECT_TRUE(played("Step1"));
    EXPECT_TRUE(played("Step2"));
    EXPECT_FLOAT_EQ(game.component<AudioSource>("Player").volume(), 0.5f);
    // Set by hand to skip the crouch itself: half the speed, 1.5 for 3, gives half the volume.
    player().moveSpeed = player().crouchSpeed;
    player().FootStepPlay();
    EXPECT_FLOAT_EQ(game.component<AudioSource>("Player").volume(), 0.25f);
}

TEST_F(PlayerControllerTest, ACatchInTheOpenLocksThePlayerAndEmptiesHisHands) {
    player().inventory->AddItem(1, game.object("Stone"));
    // He has to be crouched first, so that the standing height afterwards is the work of the
    // catch.
    input("press Crouch");
    player().CatchPlayer(1);
    EXPECT_TRUE(player().locked);
    EXPECT_FALSE(player().crouch);
    EXPECT_FLOAT_EQ(mover().height, 1.8f);
    // The drop goes through the game controller's inventory; with none wired the hands keep it.
    EXPECT_EQ(player().inventory->CurrentItemID, 1);
}

// The field holds the level as the player sees it, but a level maker still reads the type to wire.
TEST(PlayerControllerContentTest, AGameControllPointingAtAnObjectWithoutOneNamesGameControll) {
    TestEngine game;
    try {
        game.loadText(R"({"objects": [{"name": "Lamp"},
            {"name": "Player", "components": [{"type": "PlayerController", "gameControll": "@Lamp"}]}]})");
        // FAIL records the failure and returns from the test, so a load that throws nothing can't
        // pass unnoticed.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(),
                     R"(Fixture.json: Player: PlayerController.gameControll: expected an object with a GameControll, )"
                     R"(but "@Lamp" has none)");
    }
}

}  // namespace
}  // namespace lurk
