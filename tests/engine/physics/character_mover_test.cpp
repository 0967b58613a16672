#include <gtest/gtest.h>

#include "platform/physics.h"
#include "recorder.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A floor with a lane for each case: a long wall, a 0.25 and a 0.5 step, a pane 5 cm thick,
// and a beam whose underside is 1.4 m up. The player's capsule is 2 m tall, 0.5 in radius,
// standing on its object's position.
constexpr const char* kCourse = R"({
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [80, 1, 80] } ] },
    { "name": "Wall", "position": [1.5, 2, 5],
      "components": [ { "type": "BoxCollider", "size": [1, 4, 20] }, { "type": "Recorder" } ] },
    { "name": "LowStep", "position": [10, 0.125, 3], "components": [ { "type": "BoxCollider", "size": [4, 0.25, 2] } ] },
    { "name": "HighStep", "position": [20, 0.25, 3], "components": [ { "type": "BoxCollider", "size": [4, 0.5, 2] } ] },
    { "name": "Pane", "position": [30, 2, 3], "components": [ { "type": "BoxCollider", "size": [4, 4, 0.05] } ] },
    { "name": "Beam", "position": [-10, 1.6, 3], "components": [ { "type": "BoxCollider", "size": [4, 0.4, 1] } ] },
    { "name": "Player", "position": [0, 0.02, 0],
      "components": [ { "type": "CharacterMover", "height": 2, "radius": 0.5, "center": [0, 1, 0], "stepOffset": 0.3 },
                      { "type": "Recorder" } ] }
  ]
})";

constexpr float kSkin = 0.02f;

class CharacterMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRecorder(game.engine());
        game.loadText(kCourse);
        game.step();
    }
    CharacterMover& mover() { return game.component<CharacterMover>("Player"); }
    vec3 feet() { return game.object("Player").transform().position(); }
    // Stands the player at `at` and lets it settle on the ground.
    void placeAt(const vec3& at) {
        game.object("Player").transform().setPosition(at);
        walk(vec3(0), 3);
    }
    // Each frame: the move, pressed down a little as gravity would, then the frame.
    void walk(const vec3& perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            mover().move(perFrame + vec3(0, -0.1f, 0));
            game.step();
        }
    }
    TestEngine game;
};

TEST_F(CharacterMoverTest, SlidesAlongAWallItWalksInto) {
    placeAt(vec3(0, 0.02f, 0));
    walk(vec3(0.1f, 0, 0.1f), 20);
    EXPECT_LE(feet().x, 0.5f + 1e-3f);   // the wall's face is at x = 1, less the radius
    EXPECT_GE(feet().x, 0.5f - kSkin - 1e-3f);
    EXPECT_NEAR(feet().z, 2.0f, 0.05f);  // every frame kept its full forward part
    EXPECT_NEAR(feet().y, kSkin, 1e-3f);
    EXPECT_TRUE(mover().isGrounded());
    const vec3 v = mover().velocity();   // the displacement per second of the last frame
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.1f / 0.02f, 1e-2f);
    EXPECT_EQ(mover().move(vec3(0.1f, -0.1f, 0)), CollidedSides | CollidedBelow);

    // Touching the wall is one contact, reported to both, however long it lasts.
    EXPECT_EQ(game.component<Recorder>("Player").events, (std::vector<std::string>{"contact Floor", "contact Wall"}));
    EXPECT_EQ(game.component<Recorder>("Wall").events, (std::vector<std::string>{"contact Player"}));
}

TEST_F(CharacterMoverTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        const char* step;
        float x;
        float stride;  // per frame: 0.06 is a walk at 3 m/s, where the rounded foot meets the edge
        bool climbs;
    };
    for (const Case& c : {Case{"0.25", 10.0f, 0.1f, true}, Case{"0.5", 20.0f, 0.1f, false},
                          Case{"0.25 at a walk", 10.0f, 0.06f, true}, Case{"0.5 at a walk", 20.0f, 0.06f, false}}) {
        SCOPED_TRACE(c.step);
        placeAt(vec3(c.x, kSkin, 0));
        walk(vec3(0, 0, c.stride), static_cast<int>(3.0f / c.stride));
        // On the ground it stands within the skin of it (less, after it rounded an edge).
        if (c.climbs) {
            EXPECT_GT(feet().y, 0.25f);
            EXPECT_LE(feet().y, 0.25f + kSkin + 1e-3f);
            EXPECT_GT(feet().z, 2.4f);
        } else {
            EXPECT_NEAR(feet().y, kSkin, 1e-3f);
            EXPECT_LE(feet().z, 1.5f + 1e-3f);  // at the step's face
        }
        EXPECT_TRUE(mover().isGrounded());
    }
}

TEST_F(CharacterMoverTest, StopsAtAThinWallAtRunningSpeed) {
    placeAt(vec3(30, kSkin, 0));
    for (int i = 0; i < 50; ++i) {
        walk(vec3(0, 0, 0.2f), 1);  // 10 m/s at 0.02 s frames
        ASSERT_LE(feet().z, 2.975f - 0.5f + 1e-3f) << "frame " << i;
    }
    EXPECT_GE(feet().z, 2.975f - 0.5f - kSkin - 1e-3f);
}

TEST_F(CharacterMoverTest, LandsOnTheFloorAndIsGroundedThen) {
    placeAt(vec3(-20, 3, 0));  // three frames of a small push do not reach the floor
    EXPECT_FALSE(mover().isGrounded());
    float fall = 0.0f;
    int frames = 0;
    while (!mover().isGrounded() && frames++ < 100) {
        fall -= 9.81f * 0.02f;
        mover().move(vec3(0, fall * 0.02f, 0));
        if (!mover().isGrounded()) EXPECT_NEAR(mover().velocity().y, fall, 1e-3f);
        game.step();
    }
    EXPECT_TRUE(mover().isGrounded());
    EXPECT_NEAR(feet().y, kSkin, 1e-3f);
    mover().move(vec3(0, 0, 0.1f));  // no downward part: not grounded, whatever is below
    EXPECT_FALSE(mover().isGrounded());
}

TEST_F(CharacterMoverTest, CrouchingShrinksTheCapsuleToPassUnderABeam) {
    placeAt(vec3(-10, kSkin, 0));
    walk(vec3(0, 0, 0.1f), 30);
    EXPECT_NEAR(feet().z, 2.0f, 0.05f);  // the beam's near side is at z = 2.5

    mover().height = 1.2f;
    mover().center = vec3(0, 0.6f, 0);
    walk(vec3(0, 0, 0.1f), 30);
    EXPECT_GT(feet().z, 4.5f);
    EXPECT_NEAR(feet().y, kSkin, 1e-3f);
    EXPECT_NEAR(mover().bounds().extents.y, 0.6f, 1e-3f);
}

TEST_F(CharacterMoverTest, APlacementByHandIsWhereTheNextMoveStarts) {
    placeAt(vec3(0, kSkin, 0));
    walk(vec3(0.1f, 0, 0), 10);  // against the wall
    game.object("Player").transform().setPosition(vec3(-30, kSkin, -30));
    mover().move(vec3(0.1f, 0, 0));
    EXPECT_NEAR(feet().x, -29.9f, 1e-4f);
    EXPECT_NEAR(feet().z, -30.0f, 1e-4f);
}

}  // namespace
}  // namespace lurk
