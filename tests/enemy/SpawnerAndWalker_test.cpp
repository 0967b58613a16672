/*
 * Tests two small movers of the scene: a spawner that creates copies of a template at its children
 * after a timed wait, and a walker that follows way points over the floor. Both are driven by
 * stepping the game clock and checked just before and after the moment something is due. The
 * walker tests rely on its distance to a point leaving out height.
 */
#include <gtest/gtest.h>

#include "enemy/EnemySpawner.h"
#include "enemy/WPWalk.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Equal minimum and maximum times leave nothing to chance in the wait: no rat just before 1 s, one
// just after, and a second after another second.
TEST(EnemySpawnerTest, WithEqualTimesItSpawnsAtAFixedIntervalAtItsChildren) {
    TestEngine game;
    game.loadText(R"({
      "templates": { "Rat": { "name": "Rat", "tag": "Rat" } },
      "objects": [ { "name": "Spawner", "components": [ { "type": "EnemySpawner", "enemy": "#Rat", "minTime": 1, "maxTime": 1 } ],
                     "children": [ { "name": "A", "position": [5, 0, 0] }, { "name": "B", "position": [-5, 0, 0] } ] } ] })");
    game.step(1);
    EXPECT_TRUE(game.log().contains("Next object spawn in 1 seconds."));
    game.runFor(0.98);
    EXPECT_TRUE(game.scene().findAllWithTag("Rat").empty());
    game.runFor(0.04);
    EXPECT_EQ(game.scene().findAllWithTag("Rat").size(), 1u);
    EXPECT_TRUE(game.log().contains("Time to spawn: Rat"));
    game.runFor(1.0);
    const auto rats = game.scene().findAllWithTag("Rat");
    ASSERT_EQ(rats.size(), 2u);
    // Which child is picked may vary, but A and B lie at x 5 and -5, so the absolute value fits
    // either.
    for (SceneObject* rat : rats) EXPECT_FLOAT_EQ(std::abs(rat->transform().position().x), 5.0f);
}

TEST(EnemySpawnerTest, WithNoChildrenItSaysSoAndSpawnsNothing) {
    TestEngine game;
    game.loadText(R"({ "templates": { "Rat": { "name": "Rat", "tag": "Rat" } },
      "objects": [ { "name": "Spawner", "components": [ { "type": "EnemySpawner", "enemy": "#Rat", "minTime": 0.5, "maxTime": 0.5 } ] } ] })");
    // Twice the 0.5 s interval, so a spawn has certainly come due.
    game.runFor(1.0);
    EXPECT_TRUE(game.scene().findAllWithTag("Rat").empty());
    EXPECT_TRUE(game.log().contains("EnemySpawner on Spawner: no spawn points (children) to spawn at"));
}

// The first point hangs 6 m up, out of the walker's reach. The walker's centre starts at 1.02,
// half its height of 2 plus a small gap above the floor.
constexpr const char* kWalker = R"({ "objects": [
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "Points", "children": [ { "name": "High", "position": [0, 6, 5] }, { "name": "Back", "position": [0, 0, 0] } ] },
  { "name": "Walker", "position": [0, 1.02, 0],
    "components": [ { "type": "CharacterMover", "height": 2, "radius": 0.4 },
                    { "type": "WPWalk", "waypoint": ["@Points/High", "@Points/Back"], "patrolSpeed": 2, "loop": false } ] } ] })";

TEST(WPWalkTest, ApproachesAWayPointOnItsOwnLevelAndMovesOnTheFrameAfterArriving) {
    TestEngine game;
    game.loadText(kWalker);
    game.runFor(2.3);  // 4.5 m at 2 m/s brings it within reach of the first point
    // A reference to the live transform: the later checks read where the walker is by then.
    const Transform& walker = game.object("Walker").transform();
    EXPECT_NEAR(walker.position().y, 1.02f, 0.05f) << "it never climbs towards the high point";
    EXPECT_GT(walker.position().z, 4.4f);
    EXPECT_EQ(game.component<WPWalk>("Walker").currentWaypoint, 1);  // pause 0: on at once
    game.runFor(2.3);
    EXPECT_LT(walker.position().z, 0.6f);
    game.runFor(2.0);
    // The index has gone past the last of the two points, 0 and 1, which marks the end of the
    // walk.
    EXPECT_EQ(game.component<WPWalk>("Walker").currentWaypoint, 2);  // without loop it stays at the end
    const vec3 end = walker.position();
    game.runFor(1.0);
    // Compared exactly, so even a slight drift after the end would fail.
    EXPECT_EQ(walker.position(), end);
}

}  // namespace
}  // namespace lurk
