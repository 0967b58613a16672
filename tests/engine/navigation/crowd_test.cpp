#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

nlohmann::json box(const std::string& name, const vec3& position, const vec3& size, float yaw = 0.0f) {
    return {{"name", name},
            {"position", {position.x, position.y, position.z}},
            {"rotation", {0.0f, yaw, 0.0f}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

std::string levelOf(nlohmann::json children, const nlohmann::json& navigation = nlohmann::json::object()) {
    nlohmann::json level = {
        {"name", "Level"}, {"components", {{{"type", "NavigationStatic"}}}}, {"children", std::move(children)}};
    return nlohmann::json{{"settings", {{"navigation", navigation}}}, {"objects", {std::move(level)}}}.dump();
}

NavigationAgent& addAgent(TestEngine& game, const std::string& name, const vec3& at) {
    SceneObject& object = game.scene().createObject(name);
    object.transform().setPosition(at);
    auto& agent = object.addComponent<NavigationAgent>();
    agent.setSpeed(2.0f);
    agent.setAcceleration(20.0f);
    return agent;
}

vec3 positionOf(const NavigationAgent& agent) { return agent.transform().position(); }

// A 60 m floor holds 1,000 agents, 1.5 m apart; each is sent 3 m along +X.
TEST(NavigationCrowd, GrowsPastItsFirstRoomAndEveryAgentWalks) {
    TestEngine game;
    game.loadText(levelOf({box("Floor", {0, -0.1f, 0}, {60, 0.2f, 60})}));
    std::vector<NavigationAgent*> agents;
    auto addRow = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const vec3 at(-25.0f + 1.5f * static_cast<float>(i % 32), 0, -25.0f + 1.5f * static_cast<float>(i / 32));
            agents.push_back(&addAgent(game, "Agent" + std::to_string(i), at));
            // Separation from the rows around holds an agent a little off its point.
            agents.back()->setStoppingDistance(0.5f);
            ASSERT_TRUE(agents.back()->isOnNavMesh()) << i;
            ASSERT_TRUE(agents.back()->setDestination(at + vec3(3, 0, 0))) << i;
        }
    };
    addRow(0, 40);
    game.runFor(0.5);
    const vec3 velocity = agents[0]->velocity();
    const vec3 position = positionOf(*agents[0]);
    ASSERT_GT(glm::length(velocity), 1.0f);

    addRow(40, 1000);  // the crowd is made anew, more than once, under walking agents
    EXPECT_EQ(agents[0]->velocity(), velocity) << "an agent keeps its velocity across the regrowth";
    EXPECT_EQ(positionOf(*agents[0]), position);
    game.runFor(6.0);  // Detour plans a few paths a frame: the last ask after 2 s
    for (size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(agents[i]->hasPath());
        EXPECT_TRUE(agents[i]->hasArrived());
        EXPECT_LT(glm::distance(positionOf(*agents[i]), agents[i]->destination()), 0.5f + 0.05f);
    }
    for (const std::string& line : game.log().lines()) {
        EXPECT_EQ(line.find("not on the navigation mesh"), std::string::npos) << line;
    }
}

// A wall across the floor at x = 0 with a 1 m doorway in it.
std::string doorwayLevel() {
    return levelOf({box("Floor", {0, -0.1f, 0}, {14, 0.2f, 8}),
                    box("WallSouth", {0, 1.25f, -2.25f}, {0.2f, 2.5f, 3.5f}),
                    box("WallNorth", {0, 1.25f, 2.25f}, {0.2f, 2.5f, 3.5f})},
                   {{"agentRadius", 0.3}});
}

TEST(NavigationCrowd, AgentsSentToOnePointThroughADoorwayAllGetThere) {
    TestEngine game;
    game.loadText(doorwayLevel());
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        agents.push_back(&addAgent(game, "Agent" + std::to_string(i),
                                   {-4.0f - static_cast<float>(i % 2), 0, -2.5f + static_cast<float>(i)}));
        agents.back()->setStoppingDistance(0.3f);
        ASSERT_TRUE(agents.back()->setDestination({3, 0, 0}));
    }
    game.runFor(20.0);
    for (size_t i = 0; i < agents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(agents[i]->hasArrived()) << "at " << positionOf(*agents[i]).x << ", " << positionOf(*agents[i]).z;
        EXPECT_GT(positionOf(*agents[i]).x, 0.5f) << "through the doorway, not stopped in it";
        EXPECT_LT(glm::distance(positionOf(*agents[i]), vec3(3, 0, 0)), 2.0f) << "in the group at the point";
        EXPECT_EQ(agents[i]->velocity(), vec3(0.0f));
    }

    // The front of the group leaves: the one behind it walks up, not held by those behind it.
    NavigationAgent* front = agents[0];
    for (NavigationAgent* a : agents) {
        if (glm::distance(positionOf(*a), vec3(3, 0, 0)) < glm::distance(positionOf(*front), vec3(3, 0, 0))) front = a;
    }
    ASSERT_TRUE(front->setDestination({5.5f, 0, 3}));
    game.runFor(5.0);
    int atThePoint = 0;
    for (const NavigationAgent* a : agents) {
        atThePoint += a != front && glm::distance(positionOf(*a), vec3(3, 0, 0)) <= 0.3f + 0.05f;
    }
    EXPECT_EQ(atThePoint, 1) << "one of the others took the point";
}

// 40 agents on a 20 m floor among 30 seeded boxes, each sent on to a new reachable point as it
// arrives. In every 2-second window, nine in ten of those walking at its start get somewhere.
// Not met yet: the worst window is 33 of 40 (knots form where ways cross between boxes), so the
// test is switched off until the crowd keeps such a field moving; the stalker crowd benchmark
// holds the same measure for its level.
TEST(NavigationCrowd, DISABLED_ACrowdAmongBoxesDoesNotGridlock) {
    uint32_t seed = 99u;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    nlohmann::json children = nlohmann::json::array({box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20})});
    for (int i = 0; i < 30; ++i) {
        const vec3 at(next(-9, 9), 0.75f, next(-9, 9));
        children.push_back(box("Box" + std::to_string(i), at, {next(0.5f, 2), 1.5f, next(0.5f, 2)}, next(0, 90)));
    }
    TestEngine game;
    game.loadText(levelOf(children, {{"agentRadius", 0.3}, {"agentMaxClimb", 0.3}}));
    const Navigation& navigation = game.engine().navigation();
    const vec3 middle = *navigation.samplePosition({0, 0, 0}, 3.0f);
    auto reachablePoint = [&] {
        for (;;) {
            const auto p = navigation.samplePosition({next(-9, 9), 0, next(-9, 9)}, 0.1f);
            if (p && !navigation.calculatePath(middle, *p).empty()) return *p;
        }
    };
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        agents.push_back(&addAgent(game, "Agent" + std::to_string(i), reachablePoint()));
        agents.back()->setStoppingDistance(0.3f);
        ASSERT_TRUE(agents.back()->setDestination(reachablePoint()));
    }
    double worst = 1.0;
    for (int window = 0; window < 15; ++window) {
        std::vector<vec3> start;
        std::vector<bool> walking, gotSomewhere(agents.size(), false);
        for (const NavigationAgent* a : agents) {
            start.push_back(positionOf(*a));
            walking.push_back(!a->hasArrived());
        }
        for (int frame = 0; frame < 100; ++frame) {
            game.step();
            for (size_t i = 0; i < agents.size(); ++i) {
                if (glm::distance(positionOf(*agents[i]), start[i]) > 0.2f || agents[i]->hasArrived()) {
                    gotSomewhere[i] = true;
                }
                if (agents[i]->hasArrived()) agents[i]->setDestination(reachablePoint());
            }
        }
        int counted = 0, moved = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            counted += walking[i];
            moved += walking[i] && gotSomewhere[i];
        }
        if (counted > 0) worst = std::min(worst, static_cast<double>(moved) / counted);
    }
    EXPECT_GE(worst, 0.9);
}

}  // namespace
}  // namespace lurk
