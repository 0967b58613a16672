/*
 * Checks lists of calls that are wired up in scene JSON and run by an event. The fixture registers
 * two small components, then loads a scene in which an Alarm and a Slider hold such lists, aimed
 * at a counter, a door and a second slider. A test fires one of the two and reads what arrived,
 * either from the counter's record or from the state of the targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Writes each call down as text in one list, so a single comparison covers which methods ran, in
// what order and with what values. std::to_string gives floats six decimals, hence \"3.000000\" in
// the tests.
class CallCounter : public Component {
public:
    static void describe(Describe<CallCounter>& d) {
        d.method("Add", &CallCounter::add)
            .method("SetLevel", &CallCounter::setLevel)
            .method("Reset", &CallCounter::reset);
    }
    std::vector<std::string> calls;
    void add(int n) { calls.push_back("Add(" + std::to_string(n) + ")"); }
    void setLevel(float level) { calls.push_back("SetLevel(" + std::to_string(level) + ")"); }
    void reset() { calls.push_back("Reset"); }
};

// Content wires its action list; Fire calls it with no event value, as a button's click does.
class Alarm : public Component {
public:
    static void describe(Describe<Alarm>& d) { d.field("onFire", &Alarm::onFire); }
    ActionList onFire;
    void fire() { onFire.invoke(); }
};

class ActionListTest : public ::testing::Test {
protected:
    ActionListTest() {
        // Both types have to be registered before the load, because the scene text refers to them
        // by these names.
        game.engine().registry().add<CallCounter>("CallCounter");
        game.engine().registry().add<Alarm>("Alarm");
        game.loadText(R"({"objects": [
            {"name": "Counter", "components": [{"type": "CallCounter"}]},
            {"name": "Door"},
            {"name": "Alarm", "components": [{"type": "Alarm", "onFire": [
                {"target": "@Counter", "call": "CallCounter.Add", "arg": 2},
                {"target": "@Door", "call": "SetActive", "arg": false},
                {"target": "@Counter", "call": "CallCounter.SetLevel", "arg": 3},
                {"target": "@Counter", "call": "CallCounter.Add"},
                {"target": "@Counter", "call": "CallCounter.Reset"}]}]},
            {"name": "Volume", "components": [{"type": "Slider", "maxValue": 10, "onValueChanged": [
                {"target": "@Counter", "call": "CallCounter.SetLevel"},
                {"target": "@Echo", "call": "Slider.SetValue"}]}]},
            {"name": "Echo", "components": [{"type": "Slider", "maxValue": 10}]}]})");
    }
    std::vector<std::string>& calls() { return game.component<CallCounter>("Counter").calls; }
    TestEngine game;
};

TEST_F(ActionListTest, CallsRunInOrderWithTheirArguments) {
    game.component<Alarm>("Alarm").fire();
    // The Add with no argument has no event value to take, so it is skipped.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Add(2)", "SetLevel(3.000000)", "Reset"}));
    EXPECT_FALSE(game.object("Door").activeSelf());
}

TEST_F(ActionListTest, ACallWithNoArgumentPassesTheEventValue) {
    auto& volume = game.component<Slider>("Volume");
    // 7.5 lies within the slider's maxValue of 10. The value reaches both calls in the list: the
    // counter's method and the other slider's SetValue.
    volume.setValue(7.5f);
    EXPECT_EQ(calls(), std::vector<std::string>{"SetLevel(7.500000)"});
    EXPECT_FLOAT_EQ(game.component<Slider>("Echo").value(), 7.5f);

    // Moves the slider to 2 without an event, so the next setValue finds the value already there.
    // The count stays at the one call from before.
    volume.setValueWithoutNotify(2.0f);
    volume.setValue(2.0f);  // no change, no event
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(ActionListTest, ADestroyedTargetIsSkipped) {
    game.object("Counter").destroy();
    game.object("Echo").destroy();
    // The frame lets the destruction finish, so the lists are run with targets that are really
    // gone.
    game.step();
    game.component<Alarm>("Alarm").fire();
    EXPECT_FALSE(game.object("Door").activeSelf()) << "the calls on live targets still run";
    // Both of this slider's targets are destroyed. The change must still go through on the slider
    // itself.
    game.component<Slider>("Volume").setValue(4.0f);
    EXPECT_FLOAT_EQ(game.component<Slider>("Volume").value(), 4.0f);
}

}  // namespace
}  // namespace lurk
