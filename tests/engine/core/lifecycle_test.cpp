/*
 * Pins the order in which the engine calls a component's hooks, from creation at scene load
 * through first frame, physics ticks, frame, late frame and gui, and how switching objects on and
 * off changes it. Recorders placed by JSON scenes write to one log per engine, so the lines of
 * several recorders keep their order relative to each other. A test loads a scene, steps frames
 * and compares the log, emptying it between stages so that the next comparison sees new lines
 * alone. Frame length and time scale are set by the tests, which makes tick counts exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Writes "label hook" to the engine's log for every hook it gets, so a test reads the order in
// which all recorders of a scene were called.
class HookRecorder : public Component {
public:
    static void describe(Describe<HookRecorder>& d) {
        // The scene texts set these fields by the names given here, so a renamed key has to change
        // in the JSON as well.
        d.field("label", &HookRecorder::label)
            .field("switchOnAtFirstFrame", &HookRecorder::switchOnAtFirstFrame)
            .field("tickEveryFrame", &HookRecorder::tickEveryFrame);
    }
    std::string label;
    Ref<SceneObject> switchOnAtFirstFrame;
    bool tickEveryFrame = false;  // runs a sequence that notes "sequence" each frame
    // Kept apart from the frame list because frameTime() reads differently by hook: the fixed step
    // inside a tick, the capped and scaled frame length inside onFrame.
    std::vector<float> frameTimesInTicks;
    std::vector<float> frameTimesInFrames;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onFirstFrame() override {
        note("first");
        if (switchOnAtFirstFrame) {
            switchOnAtFirstFrame->setActive(true);
        }
        if (tickEveryFrame) {
            start(EveryFrame());
        }
    }
    void onPhysicsTick() override {
        note("tick");
        frameTimesInTicks.push_back(time().frameTime());
    }
    void onFrame() override {
        note("frame");
        frameTimesInFrames.push_back(time().frameTime());
    }
    void onLateFrame() override { note("late"); }
    void onGui() override { note("gui"); }

private:
    void note(const char* hook) { log().write(label + " " + hook); }
    // Suspends before its first note, so a sequence started in onFirstFrame stays silent for that
    // frame and first writes in the next one, between the frame and late hooks. The loop has no
    // exit; co_await hands control back on each round.
    Sequence EveryFrame() {
        for (;;) {
            co_await nextFrame();
            note("sequence");
        }
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The type must be registered before a scene text names it. gtest builds a new fixture for
    // each test, so no scene or log carries over.
    LifecycleTest() { game.engine().registry().add<HookRecorder>("HookRecorder"); }
    // The hook lines written since the last call.
    std::vector<std::string> taken() {
        // The lines are copied out before clear() empties the log.
        std::vector<std::string> lines = game.log().lines();
        game.log().clear();
        return lines;
    }
    TestEngine game;
};

using Lines = std::vector<std::string>;

// Creation runs through the whole scene before the first enable, parent before child and in file
// order. A disabled component on an active object is still created but not enabled; one on an
// inactive object is not even created.
TEST_F(LifecycleTest, SceneLoadCreatesEveryComponentThenEnablesThemAllBeforeAnyFirstFrame) {
    game.loadText(R"({"objects": [
        {"name": "A", "components": [{"type": "HookRecorder", "label": "A"}],
         "children": [{"name": "Child", "components": [
             {"type": "HookRecorder", "label": "A/Child"},
             {"type": "HookRecorder", "label": "A/Child disabled", "enabled": false}]}]},
        {"name": "B", "components": [{"type": "HookRecorder", "label": "B"}]},
        {"name": "Off", "active": false, "components": [{"type": "HookRecorder", "label": "Off"}]}]})");
    EXPECT_EQ(taken(), (Lines{"A create", "A/Child create", "A/Child disabled create", "B create",  //
                              "A enable", "A/Child enable", "B enable"}));
    game.step();
    const Lines frame = taken();
    // Guards the begin() + 4 below, which would run past the end of a shorter list.
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(Lines(frame.begin(), frame.begin() + 4), (Lines{"A first", "A/Child first", "B first", "A tick"}));
}

TEST_F(LifecycleTest, AnObjectThatStartsOffIsCreatedWhenFirstShown) {
    game.loadText(R"({"objects": [
        {"name": "Panel", "active": false, "components": [{"type": "HookRecorder", "label": "Panel"}],
         "children": [{"name": "Label", "components": [{"type": "HookRecorder", "label": "Label"}]}]}]})");
    // The child is active in its own right, yet stays uncreated because its parent is off.
    game.step(3);
    EXPECT_EQ(taken(), Lines{});

    game.object("Panel").setActive(true);
    EXPECT_EQ(taken(), (Lines{"Panel create", "Label create", "Panel enable", "Label enable"}));
    game.step();
    EXPECT_EQ(taken(), (Lines{"Panel first", "Label first", "Panel tick", "Label tick", "Panel frame", "Label frame",
                              "Panel late", "Label late", "Panel gui", "Label gui"}));

    // Both switches run their hooks at once, before the step, so the four lines come ahead of the
    // tick. The missing "first" at index 4 shows that a second enable does not repeat the first
    // frame.
    game.object("Panel").setActive(false);
    game.object("Panel").setActive(true);
    game.step();
    const Lines again = taken();
    ASSERT_GE(again.size(), 5u);
    EXPECT_EQ(Lines(again.begin(), again.begin() + 4),
              (Lines{"Panel disable", "Label disable", "Panel enable", "Label enable"}))
        << "created and first-framed once only";
    EXPECT_EQ(again[4], "Panel tick");
}

TEST_F(LifecycleTest, EnableAndDisableFollowEverySwitchOfTheObjectAParentOrTheComponent) {
    game.loadText(R"({"objects": [
        {"name": "Parent", "children": [{"name": "Item", "components": [{"type": "HookRecorder", "label": "C"}]}]},
        {"name": "Shelf", "active": false}]})");
    SceneObject& parent = game.object("Parent");
    SceneObject& item = game.object("Parent/Item");
    Component& recorder = *item.getComponent<HookRecorder>();
    // Uses up the first-frame hook and drops the load's lines, so the steps below see only
    // switches and ordinary frames.
    game.step();
    taken();

    struct Step {
        const char* what;
        std::function<void()> act;
        Lines switches;
        bool getsHooks;
    };
    // The steps build on each other, so their order matters. For example, "parent off" logs
    // nothing because the component is already off, and the component is enabled only once the
    // parent is back on too.
    const Step steps[] = {
        {"component off", [&] { recorder.setEnabled(false); }, {"C disable"}, false},
        {"component off again", [&] { recorder.setEnabled(false); }, {}, false},
        {"parent off", [&] { parent.setActive(false); }, {}, false},
        {"component on under an off parent", [&] { recorder.setEnabled(true); }, {}, false},
        {"parent on", [&] { parent.setActive(true); }, {"C enable"}, true},
        {"object off", [&] { item.setActive(false); }, {"C disable"}, false},
        {"parent off while the object is off", [&] { parent.setActive(false); }, {}, false},
        {"object on under an off parent", [&] { item.setActive(true); }, {}, false},
        {"parent on", [&] { parent.setActive(true); }, {"C enable"}, true},
        {"moved under a switched-off object", [&] { item.transform().setParent(&game.object("Shelf").transform()); },
         {"C disable"}, false},
        {"moved back to the root", [&] { item.transform().setParent(nullptr); }, {"C enable"}, true},
        {"off and on in one go",
         [&] {
             item.setActive(false);
             item.setActive(true);
         },
         {"C disable", "C enable"}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(taken(), s.switches);
        game.step();
        const Lines frame = taken();
        // The message is built on failure, when the frame may be empty, hence the check before
        // front().
        EXPECT_EQ(!frame.empty(), s.getsHooks) << (frame.empty() ? "" : frame.front());
    }
}

TEST_F(LifecycleTest, AComponentSwitchedOnDuringAFirstFrameGetsItsOwnBeforeAnyTick) {
    game.loadText(R"({"objects": [
        {"name": "Starter", "components": [
            {"type": "HookRecorder", "label": "Starter", "switchOnAtFirstFrame": "@Late"}]},
        {"name": "Late", "active": false, "components": [{"type": "HookRecorder", "label": "Late"}]}]})");
    taken();
    game.step();
    EXPECT_EQ(taken(), (Lines{"Starter first", "Late create", "Late enable", "Late first", "Starter tick", "Late tick",
                              "Starter frame", "Late frame", "Starter late", "Late late", "Starter gui", "Late gui"}));
}

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    // A frame of 0.05 s against a step of 0.02 s gives 2 ticks and leaves 0.01; the next frame has
    // 0.06 to spend and gives 3.
    game.dt = 0.05;
    game.loadText(R"({"objects": [{"name": "A", "components": [
        {"type": "HookRecorder", "label": "A", "tickEveryFrame": true}]}]})");
    taken();
    game.step();
    EXPECT_EQ(taken(), (Lines{"A first", "A tick", "A tick", "A frame", "A late", "A gui"}));
    game.step();
    EXPECT_EQ(taken(), (Lines{"A tick", "A tick", "A tick", "A frame", "A sequence", "A late", "A gui"}));
}

TEST_F(LifecycleTest, PhysicsTicksFollowTheFixedStepAccumulator) {
    struct Case {
        double dt;
        float timeScale;
        std::vector<int> ticksPerFrame;
    };
    // Time left over from a frame counts towards the next. At half speed 0.05 s adds 0.025: the
    // remainders are 0.005, 0.010 and 0.015, then 0.040 makes 2 ticks. A 1.0 s stall adds 0.333:
    // 16 ticks leave 0.013, and 0.346 then gives 17.
    const Case cases[] = {
        {0.05, 1.0f, {2, 3, 2, 3}},
        {0.02, 1.0f, {1, 1, 1, 1}},
        {0.01, 1.0f, {0, 1, 0, 1}},
        {0.05, 0.5f, {1, 1, 1, 2}},
        {0.05, 0.0f, {0, 0, 0, 0}},
        {1.0, 1.0f, {16, 17, 16, 17}},  // a stall counts as at most 0.333 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dt " << c.dt << " time scale " << c.timeScale);
        // A new engine per case starts with an empty accumulator, so a remainder from the previous
        // case cannot shift the counts. It needs its own registration.
        TestEngine engine;
        engine.engine().registry().add<HookRecorder>("HookRecorder");
        engine.dt = c.dt;
        engine.loadText(R"({"objects": [{"name": "A", "components": [{"type": "HookRecorder", "label": "A"}]}]})");
        engine.engine().time().setTimeScale(c.timeScale);
        std::vector<int> ticks;
        for (size_t frame = 0; frame < c.ticksPerFrame.size(); ++frame) {
            // Makes the count cover this frame alone.
            engine.log().clear();
            engine.step();
            const auto& lines = engine.log().lines();
            ticks.push_back(static_cast<int>(std::count(lines.begin(), lines.end(), "A tick")));
        }
        EXPECT_EQ(ticks, c.ticksPerFrame);

        const auto& recorder = engine.component<HookRecorder>("A");
        for (float t : recorder.frameTimesInTicks) {
            EXPECT_EQ(t, engine.engine().time().fixedStep());
        }
        for (float t : recorder.frameTimesInFrames) {
            // The cap applies before the scale: 1.0 s reads as 0.333, and 0.05 s at half speed as
            // 0.025. At scale 0 frames still run and read 0.
            EXPECT_FLOAT_EQ(t, static_cast<float>(std::min(c.dt, 0.333) * c.timeScale));
        }
    }
}

}  // namespace
}  // namespace lurk
