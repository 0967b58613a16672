/*
 * Runs whole scenes with `TestEngine` and checks how navigation agents walk, stop, turn, warp,
 * leave the mesh and wait at doors. A test sets a destination, steps the game, and then reads the
 * object's position and the agent's own state; several checks read that state without a step,
 * because it must change at once. The tolerances are built from speeds and a frame of 0.02 s.
 * Doors are blockers that hold an agent back without removing the path through them, and the last
 * test runs two engines in turn to show that they share nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/log.h"
#include "platform/navigation.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// floor_obstacle.json: a 10 m floor with a 2 m pillar in the middle; Walker stands at (-4, 0, -4)
// with speed 2, acceleration 20 and stopping distance 0.5.
class NavigationAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadFixture("navigation/floor_obstacle.json");
        // A fatal failure in `SetUp` skips the test body, so no test goes on with an agent that
        // was never placed.
        ASSERT_TRUE(walker().isOnNavMesh());
    }
    // Looked up by name on each call, so no reference is kept across a scene load.
    NavigationAgent& walker() { return game.component<NavigationAgent>("Walker"); }
    vec3 position() { return game.object("Walker").transform().position(); }

    TestEngine game;
};

// Counts lines, not occurrences: a line that names the object twice counts once.
int linesNaming(const Log& log, const std::string& name) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
        return line.find(name) != std::string::npos;
    }));
}

TEST_F(NavigationAgentTest, WalksAroundTheObstacleAndStopsWithinTheStoppingDistance) {
    const vec3 goal(4, 0, 4);
    ASSERT_TRUE(walker().setDestination(goal));
    EXPECT_TRUE(walker().hasPath());
    for (int frame = 0; frame < 500; ++frame) {
        game.step();
        const vec3 p = position();
        // The pillar reaches 1 m from the centre on each axis, and the extra 0.25 m checks that
        // the agent's body stays clear too. Both coordinates must be small to count as inside,
        // since passing beside the pillar brings one of them near 0. The straight line to the goal
        // runs through its middle.
        ASSERT_FALSE(std::abs(p.x) < 1.25f && std::abs(p.z) < 1.25f) << "through the pillar at frame " << frame;
        ASSERT_LE(glm::length(walker().velocity()), 2.0f + 1e-3f);
        ASSERT_NEAR(p.y, 0.0f, 0.02f) << "its height is the floor's";
    }
    const float left = glm::distance(position(), goal);
    EXPECT_LE(left, 0.5f + 0.05f);
    // The agent may overshoot the stopping distance by one frame's travel, 2.0 * 0.02 = 0.04 m,
    // plus 0.05 m of slack, so it must end more than 0.41 m away.
    EXPECT_GT(left, 0.5f - 2.0f * 0.02f - 0.05f) << "it stops at the stopping distance, not at the goal";
    EXPECT_EQ(walker().velocity(), vec3(0.0f));
    EXPECT_LE(walker().remainingDistance(), 0.51f);
    EXPECT_TRUE(walker().hasPath()) << "arrival keeps the path";

    const vec3 stoppedAt = position();
    game.runFor(1.0);
    // Exact equality is meant: once arrived, the agent must not drift at all.
    EXPECT_EQ(position(), stoppedAt);
}

TEST_F(NavigationAgentTest, AStoppedAgentHoldsItsPositionAndKeepsItsPath) {
    ASSERT_TRUE(walker().setDestination({4, 0, 4}));
    game.runFor(1.0);
    walker().setStopped(true);
    // Read before a further step, so `setStopped` itself has to clear the velocity.
    EXPECT_EQ(walker().velocity(), vec3(0.0f)) << "at once, not after slowing down";
    const vec3 heldAt = position();
    game.runFor(1.0);
    EXPECT_LT(glm::distance(position(), heldAt), 1e-4f);
    EXPECT_EQ(walker().velocity(), vec3(0.0f));
    EXPECT_TRUE(walker().hasPath());

    // The destination is not set again: the kept path alone must carry the agent to the goal.
    walker().setStopped(false);
    game.runFor(10.0);
    EXPECT_LE(glm::distance(position(), vec3(4, 0, 4)), 0.55f);
}

TEST_F(NavigationAgentTest, TurnsToFaceItsMotionNoFasterThanItsAngularSpeed) {
    walker().setAngularSpeed(90.0f);
    ASSERT_TRUE(walker().setDestination({4, 0, -4}));  // along +X; it starts facing +Z
    float yaw = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        game.step();
        const vec3 forward = game.object("Walker").transform().forward();
        // With x first and z second, 0 degrees faces +Z and 90 faces +X. The turn stays within
        // that range, so the difference between frames never wraps around.
        const float now = glm::degrees(std::atan2(forward.x, forward.z));
        // The limit is 1.8 degrees a frame, so the quarter turn needs at least 50 of the 100
        // frames.
        ASSERT_LE(std::abs(now - yaw), 90.0f * 0.02f + 1e-3f) << "frame " << frame;
        yaw = now;
    }
    EXPECT_NEAR(yaw, 90.0f, 2.0f);
}

TEST_F(NavigationAgentTest, AWarpOrAMoveByHandPutsTheAgentThereAndItWalksOnFromThere) {
    const struct {
        const char* how;
        std::function<void(NavigationAgent&, const vec3&)> move;
        // A warp drops the path because it starts the agent anew, while a moved object still has
        // its goal and plans on from where it was put.
        bool keepsPath;
    } cases[] = {
        {"warp", [](NavigationAgent& a, const vec3& p) { EXPECT_TRUE(a.warp(p)); }, false},
        {"moving the object", [](NavigationAgent& a, const vec3& p) { a.transform().setPosition(p); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Puts the agent back at its starting point, since the case before left it near the goal.
        ASSERT_TRUE(walker().warp({-4, 0, -4}));
        ASSERT_TRUE(walker().setDestination({4, 0, 4}));
        // Half a second of walking gives the agent a speed and a position of its own, which might
        // otherwise pull the object back after the move.
        game.runFor(0.5);
        c.move(walker(), {3, 0, -3});
        game.step();
        // One frame of walking at full speed covers 0.04 m, and the last 0.01 m is slack.
        EXPECT_LT(glm::distance(position(), vec3(3, 0, -3)), 2.0f * 0.02f + 0.01f) << "no snapping back";
        EXPECT_EQ(walker().hasPath(), c.keepsPath);
        ASSERT_TRUE(walker().setDestination({4, 0, 4}));
        game.runFor(4.0);
        EXPECT_LE(glm::distance(position(), vec3(4, 0, 4)), 0.55f);
    }
    // A failed warp still moves the object. It returns false and leaves the agent off the mesh,
    // and a later warp onto the floor brings it back.
    EXPECT_FALSE(walker().warp({0, 0, 30})) << "off the floor";
    EXPECT_FALSE(walker().isOnNavMesh());
    EXPECT_EQ(position(), vec3(0, 0, 30));
    EXPECT_TRUE(walker().warp({-4, 0, -4}));
    EXPECT_TRUE(walker().isOnNavMesh());
}

TEST_F(NavigationAgentTest, ADisabledAgentLeavesTheCrowdAndMovesNothing) {
    ASSERT_TRUE(walker().setDestination({4, 0, 4}));
    game.runFor(0.5);
    walker().setEnabled(false);
    // Taken right after disabling, while the agent was in mid-walk, so any leftover motion would
    // show in the comparison.
    const vec3 leftAt = position();
    game.runFor(1.0);
    EXPECT_EQ(position(), leftAt);
    EXPECT_FALSE(walker().isOnNavMesh());
    EXPECT_FALSE(walker().hasPath());
    EXPECT_EQ(walker().velocity(), vec3(0.0f));
    EXPECT_FALSE(walker().setDestination({4, 0, 4}));
    // While disabled, the agent must not write its old position over the one the game sets.
    game.object("Walker").transform().setPosition({-4, 0, 4});  // placed by the game while off
    game.step();
    EXPECT_EQ(position(), vec3(-4, 0, 4));

    walker().setEnabled(true);
    // Enabling puts the agent on the mesh at once, at the object's new position and without
    // waiting for a step.
    EXPECT_TRUE(walker().isOnNavMesh());
    ASSERT_TRUE(walker().setDestination({4, 0, 4}));
    game.runFor(6.0);
    EXPECT_LE(glm::distance(position(), vec3(4, 0, 4)), 0.55f);
}

TEST_F(NavigationAgentTest, AnAgentOffTheMeshSaysSoOnceAndTheLevelRunsOn) {
    SceneObject& stray = game.scene().createObject("Stray");
    // The position is set before the component is added, because the agent is checked against the
    // mesh right after that, with no step between.
    stray.transform().setPosition({0, 0, 30});
    NavigationAgent& lost = stray.addComponent<NavigationAgent>();
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.setDestination({0, 0, 3}));
    ASSERT_TRUE(walker().setDestination({4, 0, 4}));
    game.runFor(1.0);
    // Switching the component off and on makes it look for the mesh again, and that second failure
    // must not be logged.
    lost.setEnabled(false);
    lost.setEnabled(true);
    game.runFor(5.0);
    EXPECT_EQ(linesNaming(game.log(), "Stray"), 1);
    EXPECT_TRUE(game.log().contains(
        "Navigation: Stray is not on the navigation mesh (there is no navigation mesh near it); it will not move"));
    EXPECT_EQ(stray.transform().position(), vec3(0, 0, 30));
    EXPECT_LE(glm::distance(position(), vec3(4, 0, 4)), 0.55f) << "the other agent walked on";

    // A scene without any mesh gives a different reason in the message, and stepping it afterwards
    // must still work.
    game.loadText(R"({ "objects": [ { "name": "Ghost", "components": [ { "type": "NavigationAgent" } ] } ] })");
    EXPECT_FALSE(game.component<NavigationAgent>("Ghost").isOnNavMesh());
    EXPECT_TRUE(game.log().contains(
        "Navigation: Ghost is not on the navigation mesh (the scene has no navigation mesh); it will not move"));
    game.step(3);
}

// two_rooms.json: two 6 m rooms joined at x = 0 by a 1.2 m doorway whose Door (a collider under
// the house's marker) has a blocker 0.1 m thick; Walker stands at (-4, 0, 0) with stopping
// distance 0.2.
class NavigationDoorTest : public ::testing::Test {
protected:
    void SetUp() override { game.loadFixture("navigation/two_rooms.json"); }
    NavigationAgent& walker() { return game.component<NavigationAgent>("Walker"); }
    NavigationBlocker& door() { return game.component<NavigationBlocker>("House/Door"); }
    vec3 position() { return game.object("Walker").transform().position(); }
    // An empty result means no path. The call names two points and no agent, so it tells whether
    // the mesh joins the rooms, whatever the door is doing.
    bool pathThroughDoorway() { return !game.engine().navigation().calculatePath({-4, 0, 0}, {4, 0, 0}).empty(); }

    TestEngine game;
};

TEST_F(NavigationDoorTest, AClosedDoorHoldsTheAgentInFrontUntilItOpens) {
    EXPECT_TRUE(pathThroughDoorway()) << "the door's own collider is not baked";
    ASSERT_TRUE(walker().setDestination({4, 0, 0}));
    game.runFor(5.0);
    // The blocker's half thickness and the agent's radius: it may come no nearer than 0.45 m.
    EXPECT_LT(position().x, -0.45f);
    // Together with the check above, the agent must stand between 0.45 and 0.7 m from the door's
    // middle: held by the door, not stuck further back.
    EXPECT_GT(position().x, -0.7f) << "it walked up to the door";
    EXPECT_EQ(walker().velocity(), vec3(0.0f));
    EXPECT_EQ(walker().blockedBy(), &door());
    EXPECT_TRUE(walker().hasPath());
    // The mesh is still joined with the door closed. The agent can therefore keep its path and
    // carry on once the door opens, with no new destination.
    EXPECT_TRUE(pathThroughDoorway());

    // A chaser sets a new goal every frame: the door still holds it, and still names itself.
    for (int frame = 0; frame < 20; ++frame) {
        // The goal shifts by 1 cm each time, so no two calls in a row ask for the same point.
        ASSERT_TRUE(walker().setDestination({4, 0, 0.01f * static_cast<float>(frame)}));
        // Setting a destination must not clear the blocker until a step has looked again, or a
        // caller that does both each frame would never learn what holds it.
        EXPECT_EQ(walker().blockedBy(), &door()) << "read right after the new goal, frame " << frame;
        game.step();
        EXPECT_LT(position().x, -0.45f);
    }
    // A goal back in this room needs no door.
    ASSERT_TRUE(walker().setDestination({-4, 0, 0}));
    game.step();
    EXPECT_EQ(walker().blockedBy(), nullptr);
    ASSERT_TRUE(walker().setDestination({4, 0, 0}));

    // Opening is just a change of this field, which the next step reads. The destination across
    // the door was set while it was still closed.
    door().blocking = false;
    game.runFor(6.0);
    EXPECT_LE(glm::distance(position(), vec3(4, 0, 0)), 0.25f);
    EXPECT_EQ(walker().blockedBy(), nullptr);
    EXPECT_EQ(walker().velocity(), vec3(0.0f));
}

TEST_F(NavigationDoorTest, AnOpenDisabledOrSwitchedOffBlockerLetsTheAgentThrough) {
    const struct {
        const char* how;
        std::function<void(TestEngine&)> open;
    } cases[] = {
        {"not blocking", [](TestEngine& g) { g.component<NavigationBlocker>("House/Door").blocking = false; }},
        {"blocker disabled", [](TestEngine& g) { g.component<NavigationBlocker>("House/Door").setEnabled(false); }},
        {"door switched off", [](TestEngine& g) { g.object("House/Door").setActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Loads the scene again, which closes the door and returns the walker to its start, so
        // that each way of opening is tried by itself.
        SetUp();
        c.open(game);
        ASSERT_TRUE(walker().setDestination({4, 0, 0}));
        game.runFor(8.0);
        EXPECT_LE(glm::distance(position(), vec3(4, 0, 0)), 0.25f);
    }
}

TEST_F(NavigationDoorTest, ADoorClosingOnAnAgentInTheDoorwayLetsItOut) {
    door().blocking = false;
    ASSERT_TRUE(walker().setDestination({4, 0, 0}));
    // Walks until the agent is 0.2 m short of the door's middle. The limit of 400 frames keeps a
    // stuck agent from looping for ever, and the check below then fails.
    for (int frame = 0; frame < 400 && position().x < -0.2f; ++frame) {
        game.step();
    }
    ASSERT_GT(position().x, -0.45f) << "it is inside the blocker's reach";
    // Closing now puts the agent within the 0.45 m where the door would normally hold it. It must
    // still be able to walk out, here to its goal on the far side.
    door().blocking = true;
    game.runFor(6.0);
    EXPECT_LE(glm::distance(position(), vec3(4, 0, 0)), 0.25f);
}

TEST(NavigationEngines, TwoEnginesSideBySideKeepTheirOwnMeshesAndAgents) {
    // Both load the same scene and differ in one door. Stepping them in turn gives any shared
    // mesh, crowd or blocker state a chance to leak: the closed one would let its walker through,
    // or the open one would hold its own.
    TestEngine open, closed;
    open.loadFixture("navigation/two_rooms.json");
    closed.loadFixture("navigation/two_rooms.json");
    open.component<NavigationBlocker>("House/Door").blocking = false;
    ASSERT_TRUE(open.component<NavigationAgent>("Walker").setDestination({4, 0, 0}));
    ASSERT_TRUE(closed.component<NavigationAgent>("Walker").setDestination({4, 0, 0}));
    for (int frame = 0; frame < 400; ++frame) {
        open.step();
        closed.step();
    }
    EXPECT_LE(glm::distance(open.object("Walker").transform().position(), vec3(4, 0, 0)), 0.25f);
    EXPECT_LT(closed.object("Walker").transform().position().x, -0.45f);
    EXPECT_NE(closed.component<NavigationAgent>("Walker").blockedBy(), nullptr);
}

}  // namespace
}  // namespace lurk
