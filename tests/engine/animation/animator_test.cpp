#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/content_error.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

using Calls = std::vector<std::string>;

// Writes down the inverse-kinematics passes it gets and the operations clip events call on it;
// while it has a weight it aims the look-at.
class AnimatorProbe : public Component {
public:
    static void describe(Describe<AnimatorProbe>& d) {
        d.method("Step", &AnimatorProbe::step).method("Say", &AnimatorProbe::say);
    }
    void onAnimatorIk(int layer) override {
        calls.push_back("ik " + std::to_string(layer));
        if (aimWeight > 0.0f) {
            Animator& animator = *object().getComponent<Animator>();
            animator.setLookAtWeight(aimWeight, 0.3f, aimHead, 0.2f, aimClamp);
            animator.setLookAtPosition(aimAt);
        }
    }
    void step() { calls.push_back("Step"); }
    void say(const std::string& s) { calls.push_back("Say " + s); }

    Calls calls;
    float aimWeight = 0.0f;
    float aimHead = 1.0f;
    float aimClamp = 0.0f;
    vec3 aimAt{0.0f};
};

const std::filesystem::path kContent = sourceDir() / "tests" / "scenes" / "animation" / "animator" / "content";

// tests/scenes/animation/animator/Animator.json: "Stalker" plays animators/Stalker.json, whose
// states each hold Mover's x at their own value (Idle -1, Walk 1, Scan 2, Hit 5, Fall 7), over an
// upper layer at half weight that aims and has the inverse-kinematics pass. "Quiet" has no pass.
class AnimatorTest : public ::testing::Test {
public:
    AnimatorTest() : game(kContent) {
        game.engine().registry().add<AnimatorProbe>("AnimatorProbe");
        game.loadFixture("animation/animator/Animator.json");
        game.step(1);
    }
    Animator& animator() { return game.component<Animator>("Stalker"); }
    AnimatorProbe& probe() { return game.component<AnimatorProbe>("Stalker"); }
    std::string state() { return animator().getCurrentState(0).name; }
    float moverX() { return game.object("Stalker/Mover").transform().localPosition().x; }
    TestEngine game;
};

TEST_F(AnimatorTest, ParametersOfEachKindStartAsDeclaredAndKeepWhatIsSet) {
    EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 0.25f);
    EXPECT_EQ(animator().getInteger("Mode"), 0);
    EXPECT_FALSE(animator().getBool("Alert"));
    EXPECT_FALSE(animator().getTrigger("Flinch"));
    animator().setFloat("Speed", 1.5f);
    animator().setInteger("Mode", 2);  // no transition tests 2
    animator().setBool("Alert", true);
    game.step(3);
    EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 1.5f);
    EXPECT_EQ(animator().getInteger("Mode"), 2);
    EXPECT_TRUE(animator().getBool("Alert"));
    animator().setTrigger("Hit");
    animator().resetTrigger("Hit");  // taken back before any frame could spend it
    game.step(1);
    EXPECT_EQ(state(), "Idle");
    EXPECT_TRUE(game.log().lines().empty());
}

TEST_F(AnimatorTest, ABoolTransitionCrossFadesOverItsDuration) {
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(moverX(), -1.0f);
    animator().setBool("Chasing", true);
    game.runFor(0.5);  // halfway through the one-second cross-fade from Idle (-1) to Walk (1)
    EXPECT_TRUE(animator().getCurrentState(0).isName("Walk"));
    EXPECT_NEAR(moverX(), 0.0f, 1e-4f);
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(moverX(), 1.0f);
    animator().setBool("Chasing", false);  // back over 0.6 s
    game.step(1);
    EXPECT_EQ(state(), "Idle");
    game.runFor(0.58);
    EXPECT_FLOAT_EQ(moverX(), -1.0f);
}

TEST_F(AnimatorTest, AnAnyStateTriggerFiresOnceIsConsumedAndGoesToItselfOnlyWhenAllowed) {
    animator().setTrigger("Hit");
    game.step(1);
    EXPECT_EQ(state(), "Hit");
    EXPECT_FALSE(animator().getTrigger("Hit"));
    EXPECT_FLOAT_EQ(moverX(), 5.0f);

    game.runFor(0.2);
    animator().setTrigger("Hit");  // already in Hit: not taken, so it stays set
    game.step(1);
    EXPECT_NEAR(animator().getCurrentState(0).normalizedTime, 0.48f, 1e-4f);
    EXPECT_TRUE(animator().getTrigger("Hit"));

    animator().setTrigger("Flinch");  // the any-state transition that may enter its own state
    game.step(1);
    EXPECT_EQ(state(), "Hit");
    EXPECT_NEAR(animator().getCurrentState(0).normalizedTime, 0.04f, 1e-4f);  // begun again
    EXPECT_FALSE(animator().getTrigger("Flinch"));

    game.runFor(0.5);  // Hit ends and leaves for Idle; the trigger still set takes it straight back
    EXPECT_EQ(state(), "Idle");
    game.step(1);
    EXPECT_EQ(state(), "Hit");
    EXPECT_FALSE(animator().getTrigger("Hit"));
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionUntilTheStateHasPlayedThatFar) {
    // No conditions: Hit (0.5 s) leaves for Idle at its end, and not a frame sooner.
    animator().setTrigger("Hit");
    game.runFor(0.5);
    EXPECT_EQ(state(), "Hit");
    EXPECT_FLOAT_EQ(animator().getCurrentState(0).normalizedTime, 1.0f);
    game.step(1);
    EXPECT_EQ(state(), "Idle");

    // With a condition: Scan leaves for Fall only when Alert is on and half of it has played.
    animator().setInteger("Mode", 1);
    animator().setBool("Alert", true);
    game.runFor(0.5);
    EXPECT_EQ(state(), "Scan");
    game.step(1);
    EXPECT_EQ(state(), "Fall");

    animator().setInteger("Mode", 1);
    animator().setTrigger("Hit");  // Fall -> Hit -> Idle -> Scan, with Alert off this time
    animator().setBool("Alert", false);
    game.runFor(0.54);
    ASSERT_EQ(state(), "Scan");
    game.runFor(1.2);  // well past the exit time: still waiting for the condition
    EXPECT_EQ(state(), "Scan");
    EXPECT_GT(animator().getCurrentState(0).normalizedTime, 1.0f);
    animator().setBool("Alert", true);
    game.step(1);
    EXPECT_EQ(state(), "Fall");
}

TEST_F(AnimatorTest, NormalizedTimeGrowsPastOneWhenLoopingAndHoldsAtTheEndOtherwise) {
    game.runFor(4.98);  // Idle loops every 2 s; 5 s played
    AnimatorStateInfo idle = animator().getCurrentState(0);
    EXPECT_TRUE(idle.isName("Idle"));
    EXPECT_NEAR(idle.normalizedTime, 2.5f, 1e-4f);
    EXPECT_TRUE(idle.loop);
    EXPECT_FLOAT_EQ(idle.length, 2.0f);

    animator().setInteger("Mode", 3);
    game.runFor(0.5);
    EXPECT_NEAR(animator().getCurrentState(0).normalizedTime, 0.5f, 1e-4f);
    game.runFor(2.0);
    const AnimatorStateInfo fall = animator().getCurrentState(0);
    EXPECT_EQ(fall.name, "Fall");
    EXPECT_FALSE(fall.loop);
    EXPECT_FLOAT_EQ(fall.normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(moverX(), 7.0f);
}

TEST_F(AnimatorTest, AnUpperLayerOverridesByItsWeightWhatItDrives) {
    Transform& mover = game.object("Stalker/Mover").transform();
    struct Case {
        float weight;
        float moverY;  // Idle holds 0, Aim 2
    };
    for (const Case c : {Case{0.5f, 1.0f}, Case{1.0f, 2.0f}, Case{0.0f, 0.0f}}) {
        animator().setLayerWeight(1, c.weight);
        game.step(1);
        EXPECT_NEAR(mover.localPosition().y, c.moverY, 1e-5f) << "weight " << c.weight;
        EXPECT_FLOAT_EQ(mover.localPosition().x, -1.0f);  // only the base drives it
    }
    Transform& body = game.object("Stalker/Body").transform();
    body.setLocalPosition(vec3(0.0f));
    animator().setLayerWeight(1, 0.25f);
    game.step(1);
    EXPECT_FLOAT_EQ(body.localPosition().z, 4.0f);  // only Aim drives it
    EXPECT_EQ(animator().getCurrentState(1).name, "Aim");
    EXPECT_EQ(animator().getCurrentState(2).name, "");
    EXPECT_TRUE(game.log().contains("Animator on Stalker: no layer 2 (it has 2)"));
}

TEST_F(AnimatorTest, TheIkPassRunsForItsLayerOnlyAndTurnsTheHeadByItsWeights) {
    EXPECT_EQ(probe().calls, (Calls{"ik 1"}));
    EXPECT_TRUE(game.component<AnimatorProbe>("Quiet").calls.empty());  // no layer asks for the pass
    probe().setEnabled(false);
    game.step(2);
    EXPECT_EQ(probe().calls.size(), 1u);
    probe().setEnabled(true);

    Transform& head = game.object("Stalker/Body/Head").transform();
    const vec3 eye = head.position();  // Body is held at z 4 by the upper layer
    struct Case {
        float weight, headWeight, clamp;
        vec3 towards;
        float yaw;
    };
    // The body faces +Z; (-1, 0, -3) lies 161.6° from it, at a yaw of 198.4°.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, {1, 0, 0}, 90.0f},
        {0.5f, 1.0f, 0.0f, {1, 0, 0}, 45.0f},
        {1.0f, 0.5f, 0.0f, {1, 0, 0}, 45.0f},      // weight × head weight
        {1.0f, 1.0f, 0.0f, {-1, 0, -3}, 198.43f},  // clamp 0: anywhere
        {1.0f, 1.0f, 0.5f, {-1, 0, -3}, 225.0f},   // held to 135° of the body's forward
        {1.0f, 1.0f, 1.0f, {-1, 0, -3}, 270.0f},   // held to 90°
        {1.0f, 1.0f, 1.0f, {1, 0, 0}, 90.0f},      // all weights 1: a point within 90° is looked at
        {0.5f, 1.0f, 1.0f, {-1, 0, -3}, 315.0f},   // half of the held turn
        {0.0f, 1.0f, 0.0f, {1, 0, 0}, 0.0f},       // no weight: back to the head as animated
    };
    for (const Case& c : cases) {
        probe().aimWeight = c.weight;
        probe().aimHead = c.headWeight;
        probe().aimClamp = c.clamp;
        probe().aimAt = eye + c.towards * 10.0f;
        game.step(3);  // the turn starts from the animated head each frame, so it does not build up
        SCOPED_TRACE("weight " + std::to_string(c.weight) + " head " + std::to_string(c.headWeight) + " clamp " +
                     std::to_string(c.clamp));
        EXPECT_NEAR(wrapDegrees(head.eulerAngles().y + 0.5f) - 0.5f, c.yaw, 1e-2f);
        EXPECT_NEAR(head.eulerAngles().x, 0.0f, 1e-2f);
        if (c.weight > 0.0f) {
            EXPECT_FLOAT_EQ(animator().lookAtWeight().weight, c.weight);
            EXPECT_FLOAT_EQ(animator().lookAtWeight().head, c.headWeight);
            EXPECT_FLOAT_EQ(animator().lookAtWeight().body, 0.3f);
            EXPECT_FLOAT_EQ(animator().lookAtWeight().eyes, 0.2f);
            EXPECT_FLOAT_EQ(animator().lookAtWeight().clamp, c.clamp);
            EXPECT_EQ(animator().lookAtPosition(), probe().aimAt);
        } else {
            EXPECT_FLOAT_EQ(animator().lookAtWeight().weight, 0.0f);  // each pass sets it anew
        }
    }
}

TEST_F(AnimatorTest, TheCurrentStatesClipEventsFireAfterTheIkPass) {
    probe().calls.clear();
    animator().setBool("Chasing", true);
    game.runFor(0.5);  // Walk's event at 0.5 s, while it fades in
    EXPECT_EQ(probe().calls.back(), "Step");
    EXPECT_EQ(probe().calls[probe().calls.size() - 2], "ik 1");
    game.runFor(1.8);  // to 2.3 s: once more, at 1.5 s
    EXPECT_EQ(std::count(probe().calls.begin(), probe().calls.end(), "Step"), 2);
    animator().setBool("Chasing", false);  // Walk fades out over 0.6 s and passes 2.5 s unheard
    game.runFor(0.6);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(std::count(probe().calls.begin(), probe().calls.end(), "Step"), 2);

    probe().calls.clear();
    animator().setTrigger("Hit");  // a clip that does not loop: its event once, though it holds at its end
    game.runFor(1.0);
    EXPECT_EQ(std::count(probe().calls.begin(), probe().calls.end(), "Say ouch"), 1);
}

TEST_F(AnimatorTest, AnUnknownOrMistypedParameterIsLoggedOnceAndIgnored) {
    for (int i = 0; i < 3; ++i) {
        animator().setFloat("Sped", 2.0f);
        animator().setInteger("Speed", 3);
        EXPECT_FALSE(animator().getBool("Nope"));
    }
    EXPECT_FLOAT_EQ(animator().getFloat("Speed"), 0.25f);
    EXPECT_EQ(game.log().lines(), (std::vector<std::string>{
                                      "Animator on Stalker: no parameter \"Sped\"",
                                      "Animator on Stalker: \"Speed\" is a float parameter, not an int",
                                      "Animator on Stalker: no parameter \"Nope\"",
                                  }));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesStatesTransitionsAndTheIkPass) {
    game.runFor(0.5);
    game.engine().time().setTimeScale(0.0f);
    const size_t passes = probe().calls.size();
    animator().setBool("Chasing", true);
    animator().setTrigger("Hit");
    game.runFor(2.0);
    EXPECT_EQ(state(), "Idle");
    EXPECT_NEAR(animator().getCurrentState(0).normalizedTime, 0.26f, 1e-4f);
    EXPECT_TRUE(animator().getTrigger("Hit"));
    EXPECT_EQ(probe().calls.size(), passes);
    game.engine().time().setTimeScale(1.0f);
    game.step(1);
    EXPECT_EQ(state(), "Hit");
}

// ---- Content ----

// "Stalker" (with Body/Head and Mover below it, and a probe for event calls) holding an animator
// with `controller`.
std::string stalkerWith(const std::string& controller) {
    return R"({"objects": [{"name": "Stalker",
                            "components": [{"type": "AnimatorProbe"}, {"type": "Animator", "controller": )" +
           controller + R"(}],
                            "children": [{"name": "Body", "children": [{"name": "Head"}]}, {"name": "Mover"}]}]})";
}

// A controller of two states A and B, with one transition from A to B on `condition`.
std::string twoStates(const std::string& condition) {
    return R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Count", "type": "int"},
                              {"name": "On", "type": "bool"}, {"name": "Go", "type": "trigger"}],
               "clips": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true}],
               "layers": [{"states": [{"name": "A", "clip": "A",
                                       "transitions": [{"to": "B", "conditions": [)" +
           condition + R"(]}]},
                                      {"name": "B", "clip": "B"}]}]})";
}

std::string contentErrorOf(const std::string& scene) {
    TestEngine game(kContent);
    game.engine().registry().add<AnimatorProbe>("AnimatorProbe");
    try {
        game.loadText(scene);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(loaded)";
}

TEST(AnimatorConditionTest, EachTestHoldsOnItsSideOfTheValueOnly) {
    using Set = std::function<void(Animator&)>;
    auto count = [](int n) -> Set { return [n](Animator& a) { a.setInteger("Count", n); }; };
    auto speed = [](float f) -> Set { return [f](Animator& a) { a.setFloat("Speed", f); }; };
    const Set on = [](Animator& a) { a.setBool("On", true); };
    const Set go = [](Animator& a) { a.setTrigger("Go"); };
    const Set nothing = [](Animator&) {};
    struct Case {
        const char* condition;
        Set set;
        bool taken;
    };
    const Case cases[] = {
        {R"({"parameter": "Count", "when": "equals", "value": 2})", count(2), true},
        {R"({"parameter": "Count", "when": "equals", "value": 2})", count(3), false},
        {R"({"parameter": "Count", "when": "notEqual", "value": 2})", count(2), false},
        {R"({"parameter": "Count", "when": "notEqual", "value": 2})", count(-2), true},
        {R"({"parameter": "Count", "when": "greater", "value": 2})", count(2), false},
        {R"({"parameter": "Count", "when": "greater", "value": 2})", count(3), true},
        {R"({"parameter": "Count", "when": "less", "value": 2})", count(2), false},
        {R"({"parameter": "Count", "when": "less", "value": 2})", count(1), true},
        {R"({"parameter": "Speed", "when": "greater", "value": 0.1})", speed(0.1f), false},
        {R"({"parameter": "Speed", "when": "greater", "value": 0.1})", speed(0.11f), true},
        {R"({"parameter": "Speed", "when": "less", "value": 0.1})", speed(0.1f), false},
        {R"({"parameter": "Speed", "when": "less", "value": 0.1})", speed(-1.0f), true},
        {R"({"parameter": "On", "when": "true"})", on, true},
        {R"({"parameter": "On", "when": "true"})", nothing, false},
        {R"({"parameter": "On", "when": "false"})", nothing, true},
        {R"({"parameter": "Go", "when": "set"})", go, true},
        {R"({"parameter": "Go", "when": "set"})", nothing, false},
        // Every condition must hold.
        {R"({"parameter": "On", "when": "true"}, {"parameter": "Go", "when": "set"})", go, false},
    };
    for (const Case& c : cases) {
        TestEngine game(kContent);
        game.engine().registry().add<AnimatorProbe>("AnimatorProbe");
        game.loadText(stalkerWith(twoStates(c.condition)));
        Animator& animator = game.component<Animator>("Stalker");
        c.set(animator);  // before the first frame: the parameters start at 0 and false
        game.step(1);
        EXPECT_EQ(animator.getCurrentState(0).name, c.taken ? "B" : "A") << c.condition;
        EXPECT_TRUE(game.log().lines().empty()) << c.condition;
    }
}

TEST(AnimatorContentTest, BadControllersAreRefusedAtLoadNamingTheFileTheObjectAndTheField) {
    const std::string at = "Fixture.json: Stalker: Animator.controller.";
    struct Case {
        std::string controller;
        std::string message;
    };
    const Case cases[] = {
        {R"({"clips": [{"name": "A", "length": 1}],
             "layers": [{"states": [{"name": "A", "clip": "A", "transitions": [{"to": "Run", "exitTime": 1}]}]}]})",
         at + "layers[0].states[0].transitions[0].to: no state \"Run\" in this layer (states: A)"},
        {twoStates(R"({"parameter": "Sped", "when": "greater", "value": 1})"),
         at + "layers[0].states[0].transitions[0].conditions[0].parameter: no parameter \"Sped\" (parameters: Speed, "
              "Count, On, Go)"},
        {twoStates(R"({"parameter": "Speed", "when": "equals", "value": 1})"),
         at + "layers[0].states[0].transitions[0].conditions[0].when: \"equals\" does not test the float \"Speed\" "
              "(expected \"greater\" or \"less\")"},
        {twoStates(R"({"parameter": "Go", "when": "true"})"),
         at + "layers[0].states[0].transitions[0].conditions[0].when: \"true\" does not test the trigger \"Go\" "
              "(expected \"set\")"},
        {twoStates(R"({"parameter": "Count", "when": "equals", "value": 1.5})"),
         at + "layers[0].states[0].transitions[0].conditions[0].value: expected a whole number, got 1.5"},
        {twoStates(""), at + "layers[0].states[0].transitions[0]: neither conditions nor an exit time"},
        {R"({"clips": [{"name": "A", "length": 1}], "layers": [{"states": [{"name": "A", "clip": "Run"}]}]})",
         at + "layers[0].states[0].clip: no clip \"Run\" in the controller's clips (A)"},
        {R"({"clips": ["clip:Nowhere"], "layers": [{"states": [{"name": "A", "clip": "Nowhere"}]}]})",
         at + "clips[0]: no asset clips/Nowhere.json"},
        {R"({"clips": ["Run"], "layers": [{"states": [{"name": "A", "clip": "Run"}]}]})",
         at + "clips[0]: expected a clip (\"clip:Name\", \"model:Model#Animation\" or {\"name\": ..., \"length\": seconds, "
              "...}), got \"Run\""},
        {R"({"clips": [{"name": "A", "length": 1}], "layers": [{"states": []}]})",
         at + "layers[0].states: no states (expected at least one)"},
        {R"({"clips": [], "layers": []})", at + "layers: no layers (expected at least one)"},
        {R"({"clips": [{"name": "A", "length": 1}],
             "layers": [{"states": [{"name": "A", "clip": "A"}], "wieght": 1}]})",
         at + "layers[0].wieght: unknown key (expected states, anyState, entry, weight or ikPass)"},
        {R"({"clips": [{"name": "A", "length": -1}], "layers": [{"states": [{"name": "A", "clip": "A"}]}]})",
         at + "clips[0].length: expected a length of 0 or more seconds, got -1"},
        // Checked once the whole tree exists: the head and the clips, against the animator's object.
        {R"({"clips": [{"name": "A", "length": 1}], "ikHead": "Body/Neck",
             "layers": [{"states": [{"name": "A", "clip": "A"}]}]})",
         at + "ikHead: no object \"Body/Neck\" below \"Stalker\""},
        {R"({"clips": [{"name": "A", "length": 1, "curves": [{"path": "Tail", "property": "active", "keys": [[0, 1]]}],
                        "events": [{"time": 0.5, "call": "Roar"}]}],
             "layers": [{"states": [{"name": "A", "clip": "A"}]}]})",
         at + "clips[0].curves[0].path: no object \"Tail\" below \"Stalker\"\n" + at +
             "clips[0].events[0].call: no component on \"Stalker\" has the operation \"Roar\""},
        // Controller files: the scene field that names the file, then the file and the place in it.
        {R"("animator:Broken")",
         "Fixture.json: Stalker: Animator.controller: animators/Broken.json: layers[0].states[0].transitions[0].to: no "
         "state \"Run\" in this layer (states: Idle)"},
        {R"("animator:Nowhere")", "Fixture.json: Stalker: Animator.controller: no asset animators/Nowhere.json"},
        {R"(5)", "Fixture.json: Stalker: Animator.controller: expected an animator controller"},
    };
    for (const Case& c : cases) {
        const std::string error = contentErrorOf(stalkerWith(c.controller));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.controller << "\n  gave: " << error;
    }
    // A good file on an object that lacks what its clips drive: the file, then the clip's own file.
    const std::string bare = R"({"objects": [{"name": "Other", "components": [
                                    {"type": "AnimatorProbe"}, {"type": "Animator", "controller": "animator:Stalker"}],
                                  "children": [{"name": "Body", "children": [{"name": "Head"}]}]}]})";
    EXPECT_NE(contentErrorOf(bare).find("Fixture.json: Other: Animator.controller: animators/Stalker.json: clips[0]: "
                                        "clips/StalkerIdle.json: curves[0].path: no object \"Mover\" below \"Other\""),
              std::string::npos)
        << contentErrorOf(bare);
    EXPECT_EQ(contentErrorOf(stalkerWith(R"("animator:Stalker")")), "(loaded)");
}

TEST(AnimatorContentTest, AControllerFileIsCheckedOnItsOwnByTheAssets) {
    Assets assets(kContent);
    EXPECT_EQ(assets.animator("Broken"), nullptr);
    EXPECT_EQ(assets.problem(),
              "animators/Broken.json: layers[0].states[0].transitions[0].to: no state \"Run\" in this layer (states: "
              "Idle)");
    const AnimatorController* stalker = assets.animator("Stalker");
    ASSERT_NE(stalker, nullptr);
    EXPECT_EQ(stalker->layers.size(), 2u);
    EXPECT_EQ(stalker->clipFiles[0], "clips/StalkerIdle.json");
}

}  // namespace
}  // namespace lurk
