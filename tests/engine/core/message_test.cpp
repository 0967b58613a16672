/*
 * Checks how a message sent by name finds the operations that components have registered, on one
 * object or up through its parents. A small house scene holds listeners that note each call as
 * text, next to components without operations. The tests compare the returned count of calls with
 * those notes, and the engine's log with the complaint expected for an argument of the wrong kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Notes every operation called on it as "label Operation(argument)".
class MessageListener : public Component {
public:
    static void describe(Describe<MessageListener>& d) {
        // Messages find an operation by the string given here, not by the C++ method name, and the
        // method's parameter decides which arguments are accepted.
        d.field("label", &MessageListener::label)
            .method("Ping", &MessageListener::ping)
            .method("PickUpItem", &MessageListener::pickUpItem)
            .method("SetSpeed", &MessageListener::setSpeed)
            .method("Say", &MessageListener::say)
            .method("SetLit", &MessageListener::setLit)
            .method("Follow", &MessageListener::follow);
    }
    std::string label;
    std::vector<std::string> calls;

    void ping() { calls.push_back("Ping"); }
    void pickUpItem(int id) { calls.push_back("PickUpItem(" + std::to_string(id) + ")"); }
    // std::to_string writes six decimals, which is why 2.5 is expected as "2.500000".
    void setSpeed(float speed) { calls.push_back("SetSpeed(" + std::to_string(speed) + ")"); }
    void say(const std::string& line) { calls.push_back("Say(" + line + ")"); }
    void setLit(bool lit) { calls.push_back(std::string("SetLit(") + (lit ? "true" : "false") + ")"); }
    // An empty reference arrives as a null pointer, so it is tested before name() is read.
    void follow(SceneObject* target) { calls.push_back("Follow(" + (target ? target->name() : "none") + ")"); }
};

// Has none of the operations: a message passes it by.
class Bystander : public Component {};

class MessageTest : public ::testing::Test {
protected:
    MessageTest() {
        game.engine().registry().add<MessageListener>("MessageListener");
        // Bystander has no describe(), so it is registered with addPlain.
        game.engine().registry().addPlain<Bystander>("Bystander");
        game.loadText(R"({"objects": [
            {"name": "House", "components": [{"type": "MessageListener", "label": "house"}],
             "children": [{"name": "Room", "components": [{"type": "Bystander"}],
                           "children": [{"name": "Chest", "components": [
                               {"type": "MessageListener", "label": "lid"}, {"type": "Bystander"},
                               {"type": "MessageListener", "label": "lock"}]}]}]},
            {"name": "Player"}]})");
    }
    std::vector<std::string>& callsOf(const std::string& path, size_t index = 0) {
        // Returns the component's own list, not a copy, so a caller can clear it. With two
        // listeners on Chest, index 0 is "lid" and 1 is "lock"; at() throws for an index out of
        // range.
        return game.object(path).getComponents<MessageListener>().at(index)->calls;
    }
    TestEngine game;
};

TEST_F(MessageTest, AMessageReachesEveryComponentOfTheObjectWithThatOperation) {
    SceneObject& chest = game.object("House/Room/Chest");
    const struct {
        const char* name;
        Arg arg;
        const char* call;
    } cases[] = {
        {"Ping", {}, "Ping"},
        {"PickUpItem", 3, "PickUpItem(3)"},
        {"SetSpeed", 2.5f, "SetSpeed(2.500000)"},
        {"SetSpeed", 4, "SetSpeed(4.000000)"},  // an integer widens to a number
        {"Say", std::string("hello"), "Say(hello)"},
        {"SetLit", true, "SetLit(true)"},
        {"Follow", Ref<SceneObject>(&game.object("Player")), "Follow(Player)"},
        {"Follow", Ref<SceneObject>(), "Follow(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The cases share one scene, so notes of the previous case must go first.
        callsOf("House/Room/Chest", 0).clear();
        callsOf("House/Room/Chest", 1).clear();
        // The result counts the components called: lid and lock make 2, while the Bystander
        // between them adds nothing.
        EXPECT_EQ(chest.sendMessage(c.name, c.arg), 2);
        EXPECT_EQ(callsOf("House/Room/Chest", 0), std::vector<std::string>{c.call});
        EXPECT_EQ(callsOf("House/Room/Chest", 1), std::vector<std::string>{c.call});
    }
    EXPECT_TRUE(callsOf("House").empty()) << "a plain message stays on its object";
    // An unknown name is no error: it returns 0 and leaves the log empty.
    EXPECT_EQ(chest.sendMessage("NoSuchOperation"), 0);
    EXPECT_TRUE(game.log().lines().empty());
}

TEST_F(MessageTest, SendMessageUpwardsReachesEveryParent) {
    // Lid, lock and house make 3. Room has no listener, yet the message passes through it to
    // House.
    EXPECT_EQ(game.object("House/Room/Chest").sendMessageUpwards("PickUpItem", 7), 3);
    EXPECT_EQ(callsOf("House/Room/Chest", 0), std::vector<std::string>{"PickUpItem(7)"});
    EXPECT_EQ(callsOf("House/Room/Chest", 1), std::vector<std::string>{"PickUpItem(7)"});
    EXPECT_EQ(callsOf("House"), std::vector<std::string>{"PickUpItem(7)"});
    // The starting object counts as well, so a root with one listener gives 1.
    EXPECT_EQ(game.object("House").sendMessageUpwards("Ping"), 1);
}

TEST_F(MessageTest, AnArgumentOfTheWrongKindIsLoggedAndNothingIsCalled) {
    SceneObject& house = game.object("House");
    // Integers widen to numbers, but the reverse is refused, as is 1 for true. A missing argument
    // is also refused where one is needed.
    const struct {
        const char* name;
        Arg arg;
        const char* complaint;
    } cases[] = {
        {"PickUpItem", std::string("three"), "takes an integer, not a string"},
        {"PickUpItem", 2.5f, "takes an integer, not a number"},  // a number is not narrowed
        {"PickUpItem", Arg{}, "takes an integer, not no argument"},
        {"SetLit", 1, "takes true or false, not an integer"},
        {"Say", Ref<SceneObject>(&game.object("Player")), "takes a string, not an object (\"@path\")"},
        {"Follow", std::string("@Player"), "takes an object (\"@path\"), not a string"},
    };
    for (const auto& c : cases) {
        // The comparison below expects exactly one line, which fits because House has a single
        // listener. The first case reads "SendMessage PickUpItem on House:
        // MessageListener.PickUpItem takes an integer, not a string".
        game.log().clear();
        EXPECT_EQ(house.sendMessage(c.name, c.arg), 0) << c.name;
        EXPECT_EQ(game.log().lines(), std::vector<std::string>{std::string("SendMessage ") + c.name +
                                                               " on House: MessageListener." + c.name + " " +
                                                               c.complaint});
    }
    EXPECT_TRUE(callsOf("House").empty());
}

}  // namespace
}  // namespace lurk
