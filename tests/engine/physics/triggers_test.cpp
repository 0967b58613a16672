#include <gtest/gtest.h>

#include "platform/physics.h"
#include "recorder.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A trigger box 2 m across, its near face at z = 2, and a player capsule (radius 0.5) hovering
// at z = 0.05 that walks through it. A kinematic crate and a static rock wait to one side.
constexpr const char* kWalkThrough = R"({
  "objects": [
    { "name": "Zone", "position": [0, 1, 3],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] }, { "type": "Recorder" } ] },
    { "name": "Player", "position": [0, 1.05, 0.05],
      "components": [ { "type": "CharacterMover", "height": 2, "radius": 0.5 }, { "type": "Recorder" } ] },
    { "name": "Crate", "position": [10, 1, 3],
      "components": [ { "type": "BoxCollider" }, { "type": "PhysicsBody", "isKinematic": true } ] },
    { "name": "Rock", "position": [-10, 1, 3], "components": [ { "type": "BoxCollider" } ] }
  ]
})";

class TriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRecorder(game.engine());
        game.loadText(kWalkThrough);
        game.step();
    }
    // One move of 0.1 m forward, then a frame (one physics tick).
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.component<CharacterMover>("Player").move(vec3(0, 0, 0.1f));
            game.step();
        }
    }
    std::vector<std::string>& zone() { return game.component<Recorder>("Zone").events; }
    std::vector<std::string>& player() { return game.component<Recorder>("Player").events; }
    static std::vector<std::string> visit(const std::string& other, int stays) {
        std::vector<std::string> events{"enter " + other};
        events.insert(events.end(), stays, "stay " + other);
        events.push_back("exit " + other);
        return events;
    }
    TestEngine game;
};

TEST_F(TriggersTest, AMoverWalkingThroughGetsEnterStayExitOnBothObjects) {
    walk(14);  // front of the capsule at z = 1.95
    EXPECT_TRUE(zone().empty());
    walk(1);
    EXPECT_EQ(zone(), (std::vector<std::string>{"enter Player"}));
    walk(29);  // back of the capsule at z = 3.95
    EXPECT_EQ(zone().size(), 30u);
    walk(1);
    EXPECT_EQ(zone(), visit("Player", 29));
    EXPECT_EQ(player(), visit("Zone", 29));
    walk(5);
    EXPECT_EQ(zone().size(), 31u);
}

TEST_F(TriggersTest, SwitchingEitherSideOffEndsTheOverlapAtOnce) {
    walk(20);
    zone().clear();
    player().clear();

    auto& trigger = game.component<BoxCollider>("Zone");
    trigger.setEnabled(false);
    EXPECT_EQ(zone(), (std::vector<std::string>{"exit Player"}));  // the zone's other components still run
    EXPECT_EQ(player(), (std::vector<std::string>{"exit Zone"}));
    game.step();
    EXPECT_EQ(zone().size(), 1u);
    trigger.setEnabled(true);
    game.step();
    EXPECT_EQ(zone().back(), "enter Player");

    zone().clear();
    player().clear();
    game.object("Player").setActive(false);
    EXPECT_EQ(zone(), (std::vector<std::string>{"exit Player"}));
    EXPECT_TRUE(player().empty());  // its recorder is off with it
    game.object("Player").setActive(true);
    game.step(2);
    EXPECT_EQ(zone(), (std::vector<std::string>{"exit Player", "enter Player", "stay Player"}));

    zone().clear();
    trigger.isTrigger = false;  // a trigger no more: it takes effect at the next tick
    game.step();
    EXPECT_EQ(zone(), (std::vector<std::string>{"exit Player"}));

    trigger.isTrigger = true;
    game.step();
    player().clear();
    game.object("Zone").destroy();
    game.step();
    EXPECT_EQ(player(), (std::vector<std::string>{"stay Zone", "exit Zone"}));
}

TEST_F(TriggersTest, TriggersSeeBodiesButTwoStaticCollidersNeverMeet) {
    game.object("Crate").transform().setPosition(vec3(0, 1, 3));
    game.object("Rock").transform().setPosition(vec3(0.5f, 1, 3));
    game.step();
    EXPECT_EQ(zone(), (std::vector<std::string>{"enter Crate"}));
    game.object("Crate").transform().setPosition(vec3(0, 1, 10));
    game.step();
    EXPECT_EQ(zone(), (std::vector<std::string>{"enter Crate", "exit Crate"}));
}

TEST_F(TriggersTest, IgnoredPairsDoNotOverlap) {
    game.engine().physics().ignoreCollision(game.component<BoxCollider>("Zone"), game.component<CharacterMover>("Player"));
    walk(20);
    EXPECT_TRUE(zone().empty());
    game.engine().physics().ignoreCollision(game.component<BoxCollider>("Zone"), game.component<CharacterMover>("Player"),
                                            false);
    game.step();
    EXPECT_EQ(zone(), (std::vector<std::string>{"enter Player"}));
}

}  // namespace
}  // namespace lurk
