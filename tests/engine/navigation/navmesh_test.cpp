/*
 * Loads small scenes into a TestEngine and checks the navigation mesh baked from them through the
 * answers to path, sample and bake-count queries. Scenes come from fixture files, from a builder
 * that puts a pillar in the middle of a floor, or from one that swaps a fixture's navigation
 * settings. What the bake took in is read off the shape of a path from (-4, 0, 0) to (4, 0, 0),
 * which either bends around the middle or runs straight over it. Some tests load one scene after
 * another into the same engine, so they also show what a load keeps, reuses or refuses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content_error.h"
#include "platform/navigation.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A 10 m floor under a marker, and `pillar` (an object's JSON) either among the floor's
// siblings or on its own at the top, outside the marker.
std::string floorWith(const std::string& pillar, bool underMarker = true) {
    // The box is 0.2 m thick and centred at y = -0.1, so its top is at y = 0, the height the
    // queries use. It reaches from -5 to 5 on x and z, which leaves room to walk around a pillar
    // in the middle.
    const std::string floor = R"({ "name": "Floor", "position": [0, -0.1, 0],
                                   "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] })";
    const std::string level = R"({ "name": "Level", "components": [ { "type": "NavigationStatic" } ],
                                   "children": [ )" + floor + (underMarker ? ", " + pillar : "") + " ] }";
    return R"({ "objects": [ )" + level + (underMarker ? "" : ", " + pillar) + " ] }";
}

// Centred at y = 1 and 2 m high, it stands on the floor and covers x and z from -1 to 1, right
// across the straight line between the two path ends. The variants in the bake test keep this
// place and width, so one crossing check serves for them all.
const std::string kPillar = R"({ "name": "Pillar", "position": [0, 1, 0],
                                 "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] })";

// Sums the straight pieces between neighbouring corners. Starting at 1 makes an empty path or a
// single corner give 0 without computing size() - 1 on an unsigned zero.
float lengthOf(const std::vector<vec3>& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        length += glm::distance(path[i - 1], path[i]);
    }
    return length;
}

// Whether any part of the path passes over the square |x|, |z| < half.
bool crossesSquare(const std::vector<vec3>& path, float half) {
    // Samples 101 points on each piece instead of intersecting it with the square. An 8 m piece is
    // tested every 0.08 m, so a cut across a corner shorter than that can go unseen. A path of
    // fewer than two corners has no piece and counts as not crossing.
    for (size_t i = 1; i < path.size(); ++i) {
        for (int s = 0; s <= 100; ++s) {
            const vec3 p = glm::mix(path[i - 1], path[i], static_cast<float>(s) / 100.0f);
            if (std::abs(p.x) < half && std::abs(p.z) < half) {
                return true;
            }
        }
    }
    return false;
}

TEST(NavigationMesh, APathGoesAroundAnObstacleOnTheFloor) {
    TestEngine game;
    game.loadFixture("navigation/floor_obstacle.json");
    Navigation& navigation = game.engine().navigation();
    ASSERT_TRUE(navigation.hasMesh());

    const std::vector<vec3> path = navigation.calculatePath({-4, 0, 0}, {4, 0, 0});
    // Two corners would be the ends of a straight line; a third means at least one bend.
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the pillar";
    EXPECT_LT(glm::distance(path.front(), vec3(-4, 0, 0)), 0.15f);
    EXPECT_LT(glm::distance(path.back(), vec3(4, 0, 0)), 0.15f);
    for (const vec3& corner : path) {
        EXPECT_NEAR(corner.y, 0.0f, 0.02f) << "corners lie on the floor's top";
    }
    // The pillar's 2 m square grown by most of the agent's 0.4 m radius stays clear.
    EXPECT_FALSE(crossesSquare(path, 1.2f));
    // The straight line is 8 m. Around a square of half width 1.2 the shortest way is 2 x
    // sqrt(2.8² + 1.2²) + 2.4, about 8.49 m, so a path longer than 8.5 m went clear around.
    EXPECT_GT(lengthOf(path), 8.5f);

    EXPECT_TRUE(navigation.calculatePath({-4, 0, 0}, {30, 0, 0}).empty()) << "no mesh at the far end";
}

// One scene and whether the pillar in it must end up as an obstacle: goesAround is true when the
// bake has to include it.
struct BakeCase {
    const char* what;
    std::string scene;
    bool goesAround;
};

// Each variant changes one thing about the pillar or its parents, and the path shows whether the
// bake took it in.
TEST(NavigationMesh, OnlyStaticMarkedSolidCollidersAreBaked) {
    const std::string trigger = R"({ "name": "Pillar", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] })";
    // Even a kinematic body keeps its collider out, since such an object may be moved after the
    // bake.
    const std::string moving = R"({ "name": "Pillar", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2] }, { "type": "PhysicsBody", "isKinematic": true } ] })";
    // Here the body is on the parent and the collider's own object has none, so the bake has to
    // look up the hierarchy as well.
    const std::string underBody = R"({ "name": "Cart", "components": [ { "type": "PhysicsBody", "isKinematic": true } ],
        "children": [ )" + kPillar + " ] }";
    const std::string off = R"({ "name": "Pillar", "position": [0, 1, 0], "active": false,
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] })";
    // This marker sits below the level's own marker, which includes its children, so the nearer
    // one must win.
    const std::string excluded = R"({ "name": "Curtain", "components": [ { "type": "NavigationStatic", "include": false } ],
        "children": [ )" + kPillar + " ] }";
    const std::string door = R"({ "name": "Pillar", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2] }, { "type": "NavigationBlocker", "size": [2, 2, 2] } ] })";
    const std::string disabled = R"({ "name": "Pillar", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "enabled": false } ] })";
    const std::string sphere = R"({ "name": "Pillar", "position": [0, 1, 0],
        "components": [ { "type": "SphereCollider", "radius": 1 } ] })";
    const std::string capsule = R"({ "name": "Pillar", "position": [0, 1, 0],
        "components": [ { "type": "CapsuleCollider", "radius": 1, "height": 2 } ] })";
    // A scale of -1 on one axis leaves a centred box looking the same but reverses the winding of
    // any triangles put through the transform, which can turn floors into ceilings for a bake.
    const std::string mirrored = R"({ "name": "Pillar", "position": [0, 1, 0], "scale": [-1, 1, 1],
        "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] })";

    const BakeCase cases[] = {
        {"a box under the marker", floorWith(kPillar), true},
        {"a box with a mirroring scale", floorWith(mirrored), true},
        {"a sphere", floorWith(sphere), true},
        {"a capsule", floorWith(capsule), true},
        {"a box outside any marker", floorWith(kPillar, false), false},
        {"a trigger", floorWith(trigger), false},
        {"a box on a physics body", floorWith(moving), false},
        {"a box under a physics body", floorWith(underBody), false},
        {"a switched-off box", floorWith(off), false},
        {"a disabled collider", floorWith(disabled), false},
        {"a box under a marker with include false", floorWith(excluded), false},
        {"a box with a blocker (a door)", floorWith(door), false},
    };
    for (const BakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine game;
        game.loadText(c.scene);
        const std::vector<vec3> path = game.engine().navigation().calculatePath({-4, 0, 0}, {4, 0, 0});
        // An empty path crosses nothing, so without this stop a failed query would pass for a path
        // that goes around.
        ASSERT_FALSE(path.empty());
        // A straight path runs through the middle of the square, while one around the pillar stays
        // outside it. The square is 0.1 m inside the pillar's faces to allow for the grid. Its
        // corners are 1.27 m from the middle, so around the sphere and capsule of radius 1 the
        // agent's own clearance has to keep the path off them.
        EXPECT_EQ(crossesSquare(path, 0.9f), !c.goesAround);
    }
}

TEST(NavigationMesh, SamplePositionFindsTheNearestPointWithinTheDistance) {
    TestEngine game;
    game.loadFixture("navigation/floor_obstacle.json");
    const Navigation& navigation = game.engine().navigation();

    // The floor's top is 1 m straight below the point, within the 2 m allowed, so the answer keeps
    // x and z and drops to y = 0.
    const std::optional<vec3> above = navigation.samplePosition({2, 1, 3}, 2.0f);
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(above->x, 2.0f, 0.05f);
    EXPECT_NEAR(above->y, 0.0f, 0.02f);
    EXPECT_NEAR(above->z, 3.0f, 0.05f);

    // Inside the pillar the mesh starts 1.4 m away (its half width and the agent's radius).
    const std::optional<vec3> outside = navigation.samplePosition({0, 0, 0.5f}, 2.0f);
    ASSERT_TRUE(outside.has_value());
    EXPECT_LE(glm::distance(*outside, vec3(0, 0, 0.5f)), 2.0f);
    // From z = 0.5 the nearest edge is at z = 1.4, 0.9 m away. The bound of 1.25 leaves 0.15 m for
    // the grid's rounding, and the same 0.9 m is why the 0.5 m search below finds nothing.
    EXPECT_GT(std::abs(outside->z), 1.25f);

    EXPECT_FALSE(navigation.samplePosition({2, 1, 3}, 0.5f)) << "the floor is 1 m below";
    EXPECT_FALSE(navigation.samplePosition({0, 0, 0.5f}, 0.5f));
    EXPECT_FALSE(navigation.samplePosition({20, 0, 0}, 5.0f)) << "beyond the floor's edge";
    EXPECT_FALSE(navigation.samplePosition({2, 1, 3}, -1.0f));
}

TEST(NavigationMesh, ASceneWithNoMarkedGeometryHasNoMeshAndQueriesFindNothing) {
    TestEngine game;
    game.loadText(floorWith(kPillar, false));  // the marker holds the floor...
    ASSERT_TRUE(game.engine().navigation().hasMesh());
    game.loadText(R"({ "objects": [ { "name": "Floor", "position": [0, -0.1, 0],
        "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] } ] })");  // ...and now nothing is marked
    const Navigation& navigation = game.engine().navigation();
    EXPECT_FALSE(navigation.hasMesh());
    EXPECT_FALSE(navigation.samplePosition({0, 0, 0}, 5.0f));
    EXPECT_TRUE(navigation.calculatePath({-4, 0, 0}, {4, 0, 0}).empty());
    // The count runs on across loads: the 1 is from the first scene, and the second adds nothing.
    EXPECT_EQ(navigation.bakeCount(), 1) << "nothing to bake is no bake";
}

// The two-room fixture with `navigation` as its settings.navigation.
std::string twoRoomsWith(const nlohmann::json& navigation) {
    std::ifstream in(sourceDir() / "tests/scenes/navigation/two_rooms.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // Replaces the whole block instead of merging into it, so a setting the caller leaves out
    // falls back to its default, not to the fixture's value.
    scene["settings"]["navigation"] = navigation;
    return scene.dump();
}

TEST(NavigationSettingsFromScene, TheAgentSizeAndGridComeFromTheSceneFile) {
    TestEngine game;
    game.loadText(twoRoomsWith({{"agentRadius", 0.7}, {"agentHeight", 1.6}, {"agentMaxSlope", 30},
                                {"agentMaxClimb", 0.25}, {"cellSize", 0.05}, {"cellHeight", 0.05},
                                {"avoidanceQuality", "high"}}));
    const NavigationSettings& s = game.engine().navigation().settings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.7f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.6f);
    EXPECT_FLOAT_EQ(s.agentMaxSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.agentMaxClimb, 0.25f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.05f);
    EXPECT_FLOAT_EQ(s.cellHeight, 0.05f);
    EXPECT_EQ(s.avoidanceQuality, AvoidanceQuality::High);
    // The 1.2 m doorway lets a 0.4 m agent through, not a 0.7 m one.
    EXPECT_TRUE(game.engine().navigation().calculatePath({-4, 0, 0}, {4, 0, 0}).empty());
    // The radius is taken off both sides of the doorway: 1.2 - 2 x 0.4 leaves a strip 0.4 m wide,
    // while 2 x 0.7 is already more than the opening.
    game.loadText(twoRoomsWith({{"agentRadius", 0.4}}));
    EXPECT_FLOAT_EQ(game.engine().navigation().settings().cellSize, 0.1f) << "left out: the default";
    EXPECT_FALSE(game.engine().navigation().calculatePath({-4, 0, 0}, {4, 0, 0}).empty());
    EXPECT_EQ(game.engine().navigation().settings().avoidanceQuality, AvoidanceQuality::Medium);

    // The avoidance is not part of the bake: the same mesh, with the new setting.
    const int bakes = game.engine().navigation().bakeCount();
    // The same radius as the load before, so the bake's input is unchanged and the count must
    // stand still although the settings differ.
    game.loadText(twoRoomsWith({{"agentRadius", 0.4}, {"avoidanceQuality", "none"}}));
    EXPECT_EQ(game.engine().navigation().settings().avoidanceQuality, AvoidanceQuality::None);
    EXPECT_EQ(game.engine().navigation().bakeCount(), bakes);
}

TEST(NavigationSettingsFromScene, ABadSettingIsRefusedNamingTheFileAndTheSetting) {
    // Each text is matched as a part of the message, so it may stop early, as the last one does.
    // Two limits depend on settings together: a height of 1.8 at 0.001 per cell is 1800 cells, and
    // 12 x 6 m at 0.005 would be 2400 x 1200 cells.
    const struct {
        nlohmann::json navigation;
        const char* names;  // what the message must hold after "settings.navigation"
    } cases[] = {
        {{{"agentRadius", -1}}, ".agentRadius: expected a number above 0 and at most 1000000, got -1"},
        {{{"agentHeight", "tall"}}, ".agentHeight: expected a number above 0 and at most 1000000, got \"tall\""},
        {{{"agentMaxSlope", 90}}, ".agentMaxSlope: expected degrees from 0 to below 90, got 90"},
        {{{"agentMaxClimb", -0.1}}, ".agentMaxClimb: expected a number from 0 to 1000000, got -0.1"},
        {{{"cellSize", 0}}, ".cellSize: expected a number above 0 and at most 1000000, got 0"},
        {{{"agentRadus", 0.4}}, ".agentRadus: not a navigation setting"},
        {{{"avoidanceQuality", "best"}}, ".avoidanceQuality: expected one of \"none\", \"low\", \"medium\", \"high\", got \"best\""},
        {{{"avoidanceQuality", 2}}, ".avoidanceQuality: expected one of \"none\", \"low\", \"medium\", \"high\", got 2"},
        {5, ": expected an object, got 5"},
        {{{"cellHeight", 0.001}}, ".agentHeight: 1.8 is 1800 cells of cellHeight 0.001; at most 255"},
        {{{"cellSize", 0.005}}, ".cellSize: the navigation geometry spans 12 x 6 m, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.navigation.dump());
        TestEngine game;
        game.loadFixture("navigation/floor_obstacle.json");
        try {
            // The name given here is what the message must start its location with, as the text
            // itself comes from no file.
            game.loadText(twoRoomsWith(c.navigation), "Hall.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Hall.json: (scene): settings.navigation") + c.names),
                      std::string::npos)
                << e.what();
        }
        // The refused load must leave the fixture loaded before it in place: its mesh, its Walker,
        // and a scene that can still be stepped.
        EXPECT_TRUE(game.engine().navigation().hasMesh()) << "the running scene keeps its mesh";
        EXPECT_NO_THROW(game.object("Walker"));
        game.step(2);
    }
}

}  // namespace
}  // namespace lurk
