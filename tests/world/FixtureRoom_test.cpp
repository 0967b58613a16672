#include <gtest/gtest.h>

#include "player/PlayerController.h"
#include "support/test_engine.h"
#include "world/Door.h"
#include "world/Inventory.h"
#include "world/Lock.h"
#include "world/Puzzle.h"

namespace lurk {
namespace {

// The player walks the fixture room the way a player would, with scripted input at 3 m/s along
// +Z: he picks up the key, unlocks and opens the first door, picks up the crowbar, breaks the
// padlock that holds the second door, opens it, slides the last puzzle block home (which drops
// the barrier) and walks into the exit zone.
constexpr const char* kWalk = R"(
  0.10 press Interact
  0.20 axis Vertical 1
  1.27 axis Vertical 0
  1.40 press Interact
  1.50 press Interact
  2.60 axis Vertical 1
  3.53 axis Vertical 0
  3.70 press Interact
  3.80 axis Vertical 1
  4.20 axis Vertical 0
  4.30 press Interact
  4.80 press Interact
  6.00 axis Vertical 1
  7.03 axis Vertical 0
  7.20 press Interact
  7.40 axis Vertical 1
  9.20 axis Vertical 0
)";

class FixtureRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadFixture("world/FixtureRoom.json");
        game.script(kWalk);
    }
    void until(double seconds) {
        while (game.engine().time().preciseRealTime() + 1e-9 < seconds) game.step(1);
    }
    Inventory& hands() { return game.component<Inventory>("Player"); }
    Door& door(const char* name) { return game.component<Door>(name); }
    float playerZ() { return game.object("Player").transform().position().z; }

    TestEngine game;
};

TEST_F(FixtureRoomTest, APlayerWalksThroughLookingPickingUpOpeningAndSolving) {
    until(0.15);
    EXPECT_EQ(hands().CurrentItemID, 1) << "the key, straight ahead";

    until(1.45);
    EXPECT_NEAR(playerZ(), 3.2f, 0.1f);
    EXPECT_FALSE(door("Door1").locked) << "the first press uses the key";
    EXPECT_EQ(door("Door1").state, 0);
    EXPECT_EQ(hands().CurrentItemID, -1);
    until(1.55);
    EXPECT_EQ(door("Door1").state, 1) << "the second press opens it";

    until(3.75);
    EXPECT_GT(playerZ(), 5.5f) << "walked through the open doorway";
    EXPECT_EQ(hands().CurrentItemID, 2) << "the crowbar";

    until(4.35);
    EXPECT_TRUE(game.component<Lock>("Padlock").isOpen);
    EXPECT_EQ(door("Door2").locksCount, 0);
    EXPECT_EQ(hands().CurrentItemID, 2) << "the crowbar is kept";
    until(4.85);
    EXPECT_EQ(door("Door2").state, 1);
    EXPECT_LT(game.object("Padlock").transform().position().y, 1.0f) << "the lock dropped";

    until(7.25);
    EXPECT_GT(playerZ(), 9.5f);
    EXPECT_TRUE(game.component<Puzzle>("Puzzle").activated);
    EXPECT_FALSE(game.object("Barrier").activeSelf());

    until(9.5);
    EXPECT_GT(playerZ(), 14.0f) << "through where the barrier stood";
    EXPECT_TRUE(game.object("Exit").activeSelf());
}

}  // namespace
}  // namespace lurk
