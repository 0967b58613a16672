/*
 * Tests that a hard enough contact makes the bottle play its sound and call the enemy to its
 * place. Two tests pass a made-up contact straight to the bottle, and one lets physics drop it.
 * Results are read from the played sounds and from the enemy's lastSawPoint, which stays zero
 * until a call is accepted.
 */
#include <gtest/gtest.h>

#include "enemy/CollideEvent.h"
#include "enemy/Enemy.h"
#include "platform/physics.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A bottle with the collision sound and the enemy call, over a floor; the enemy far away.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Enemy", "tag": "Enemy", "position": [20, 0, 0], "components": [ { "type": "Enemy" } ] },
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
  { "name": "Bottle", "position": [0, 3, 0],
    "components": [ { "type": "SphereCollider", "radius": 0.1 }, { "type": "PhysicsBody", "mass": 0.5 },
                    { "type": "CollideEvent", "collideSound": { "name": "Smash", "length": 0.5 } },
                    { "type": "EnemyCall" } ] } ] })";

class CollideEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kScene);
        game.step(1);
    }
    int smashes() {
        int n = 0;
        for (const PlayedSound& s : game.engine().audio().played()) n += s.clip == "Smash" ? 1 : 0;
        return n;
    }
    void hit(float speed) {
        Contact contact;
        contact.relativeVelocity = vec3(0.0f, speed, 0.0f);
        game.component<CollideEvent>("Bottle").onCollisionEnter(contact);
    }
    TestEngine game;
};

TEST_F(CollideEventTest, OnlyAContactFasterThanTwoUnitsPerSecondIsHeard) {
    // The limit itself is silent: 2.0 gives nothing, 2.01 is heard. The second speed is negative
    // to show that direction does not matter.
    hit(2.0f);
    EXPECT_EQ(smashes(), 0);
    EXPECT_EQ(game.component<Enemy>("Enemy").lastSawPoint, vec3(0.0f));
    hit(-2.01f);
    EXPECT_EQ(smashes(), 1);
    EXPECT_NE(game.component<Enemy>("Enemy").lastSawPoint, vec3(0.0f));  // called to the bottle
}

TEST_F(CollideEventTest, ADroppedBottleSmashesAndCallsTheEnemyToWhereItLies) {
    // It falls 2.9 m, from y 3 until its 0.1 radius touches the floor's top at y 0, so the call
    // must name the landing height.
    game.runFor(1.5);
    EXPECT_EQ(smashes(), 1);
    const vec3 called = game.component<Enemy>("Enemy").lastSawPoint;
    EXPECT_NEAR(called.x, 0.0f, 0.05f);
    EXPECT_NEAR(called.y, 0.1f, 0.2f);
}

TEST_F(CollideEventTest, ACallIsIgnoredWhileTheEnemySeesThePlayer) {
    // No frame runs between this and hit(), so the enemy's own sight check cannot overwrite the
    // flag.
    game.component<Enemy>("Enemy").seePlayer = true;
    hit(5.0f);
    EXPECT_EQ(smashes(), 1);
    EXPECT_EQ(game.component<Enemy>("Enemy").lastSawPoint, vec3(0.0f));
}

}  // namespace
}  // namespace lurk
