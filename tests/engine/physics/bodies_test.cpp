#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.h"
#include "recorder.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A ball whose bottom is 2 m above a floor, both recording; a kinematic crate held up high.
constexpr float kDrop = 2.0f;
constexpr const char* kDropScene = R"({
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [20, 1, 20] }, { "type": "Recorder" } ] },
    { "name": "Ball", "position": [0, 2.5, 0],
      "components": [ { "type": "SphereCollider", "radius": 0.5 }, { "type": "PhysicsBody", "mass": 2 },
                      { "type": "Recorder" } ] },
    { "name": "Crate", "position": [5, 5, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "PhysicsBody", "isKinematic": true } ] }
  ]
})";

class BodiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRecorder(game.engine());
        game.loadText(kDropScene);
    }
    Recorder& recorder(const std::string& name) { return game.component<Recorder>(name); }
    TestEngine game;
};

TEST_F(BodiesTest, ADroppedBallHitsTheFloorOnceAtTheSpeedOfItsFall) {
    game.runFor(2.0);
    const std::vector<std::string> once{"contact Floor"};
    EXPECT_EQ(recorder("Ball").events, once);  // it comes to rest without touching twice
    ASSERT_EQ(recorder("Floor").contacts.size(), 1u);
    const Contact& ball = recorder("Ball").contacts[0];
    const Contact& floor = recorder("Floor").contacts[0];

    // The impact speed is the velocity before the tick that found the contact. Stepped at
    // 0.02 s it can be one tick of gravity (9.81 * 0.02 = 0.2 m/s) off the exact fall, plus
    // the little gained over Bullet's contact margin: 0.3 m/s covers both.
    const float expected = std::sqrt(2.0f * 9.81f * kDrop);
    EXPECT_NEAR(ball.relativeSpeed(), expected, 0.3f);
    EXPECT_GT(ball.relativeVelocity.y, 0.0f);  // the floor, seen from the falling ball, rises
    EXPECT_NEAR(ball.normal.y, 1.0f, 1e-3f);   // from the floor towards the ball
    EXPECT_EQ(floor.otherCollider, ball.thisCollider);
    EXPECT_FLOAT_EQ(floor.relativeVelocity.y, -ball.relativeVelocity.y);
    EXPECT_NEAR(floor.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(ball.point.y, 0.0f, 0.05f);

    EXPECT_NEAR(game.object("Ball").transform().position().y, 0.5f, 0.05f);  // written back
    EXPECT_NEAR(game.component<PhysicsBody>("Ball").velocity().y, 0.0f, 0.05f);
}

TEST_F(BodiesTest, ABallBouncedBackUpTouchesAgainOnItsWayDown) {
    game.runFor(1.0);
    game.component<PhysicsBody>("Ball").addImpulse(vec3(0, 2 * 5.0f, 0));  // 5 m/s up, at 2 kg
    game.runFor(1.5);
    EXPECT_EQ(recorder("Ball").events, (std::vector<std::string>{"contact Floor", "contact Floor"}));
    EXPECT_NEAR(recorder("Ball").contacts[1].relativeSpeed(), 5.0f, 0.3f);
}

TEST_F(BodiesTest, IgnoredPairsNeitherCollideNorReport) {
    game.engine().physics().ignoreCollision(game.component<SphereCollider>("Ball"), game.component<BoxCollider>("Floor"));
    game.runFor(1.0);
    EXPECT_LT(game.object("Ball").transform().position().y, -0.5f);  // fell through
    EXPECT_TRUE(recorder("Ball").events.empty());
    EXPECT_TRUE(recorder("Floor").events.empty());
}

TEST_F(BodiesTest, AKinematicBodyFollowsItsTransformAndFallsOnceReleased) {
    auto& crate = game.component<PhysicsBody>("Crate");
    Transform& place = game.object("Crate").transform();
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(place.position().y, 5.0f);
    place.setPosition(vec3(5, 4, 0));
    game.step();
    auto hit = game.engine().physics().raycast(vec3(5, 10, 0), -kUp);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4.5f, 1e-3f);

    crate.setVelocity(vec3(0, 30, 0));  // a kinematic body is moved only by its transform
    crate.setKinematic(false);
    EXPECT_FLOAT_EQ(crate.velocity().y, 0.0f);  // released at rest, where it is
    game.runFor(0.5);
    // Half a second of free fall: about g t^2 / 2 = 1.23 m (the stepped fall goes a bit further).
    EXPECT_NEAR(place.position().y, 4.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(crate.velocity().y, -9.81f * 0.5f, 0.05f);

    crate.setKinematic(true);
    game.runFor(0.5);
    const float held = place.position().y;
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(place.position().y, held);
}

TEST_F(BodiesTest, CollidersOnAChildBelongToTheParentsBody) {
    game.loadText(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Cart", "position": [0, 3, 0], "components": [{"type": "PhysicsBody"}],
         "children": [{"name": "Wheel", "position": [0, -0.5, 0], "components": [{"type": "SphereCollider"}]},
                      {"name": "Sensor", "components": [{"type": "SphereCollider", "isTrigger": true}]}]}]})");
    auto& wheel = game.component<SphereCollider>("Cart/Wheel");
    EXPECT_EQ(wheel.attachedBody(), &game.component<PhysicsBody>("Cart"));
    EXPECT_EQ(game.component<SphereCollider>("Cart/Sensor").attachedBody(), &game.component<PhysicsBody>("Cart"));
    game.runFor(2.0);
    // The wheel rests on the floor and the cart above it, moved with it.
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(game.object("Cart").transform().position().y, 1.0f, 0.05f);
    const Bounds sensor = game.component<SphereCollider>("Cart/Sensor").bounds();
    EXPECT_NEAR(glm::length(sensor.center - game.object("Cart").transform().position()), 0.0f, 1e-3f);

    game.component<PhysicsBody>("Cart").setEnabled(false);  // the wheel is static now
    EXPECT_EQ(wheel.attachedBody(), nullptr);
    const vec3 resting = wheel.transform().position();
    game.runFor(0.5);
    EXPECT_EQ(wheel.transform().position(), resting);
    EXPECT_TRUE(game.engine().physics().raycast(resting + vec3(0, 5, 0), -kUp));
}

TEST_F(BodiesTest, AColliderGivenABodyAsParentAtRunTimeBecomesPartOfIt) {
    game.loadText(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Cart", "position": [0, 3, 0], "components": [{"type": "PhysicsBody"}]},
        {"name": "Wheel", "position": [0, 2.5, 0], "components": [{"type": "SphereCollider"}]}]})");
    Transform& wheel = game.object("Wheel").transform();
    wheel.setParent(&game.object("Cart").transform());
    game.runFor(2.0);
    // Without the wheel in its shape, the cart would fall through the floor.
    EXPECT_NEAR(game.object("Cart").transform().position().y, 1.0f, 0.05f);
    wheel.setParent(nullptr);
    game.runFor(1.0);
    EXPECT_LT(game.object("Cart").transform().position().y, -1.0f);
}

}  // namespace
}  // namespace lurk
