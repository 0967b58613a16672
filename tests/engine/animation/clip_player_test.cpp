#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/light.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Writes down every operation a clip event calls on it.
class EventProbe : public Component {
public:
    static void describe(Describe<EventProbe>& d) {
        d.method("Step", &EventProbe::step)
            .method("Count", &EventProbe::count)
            .method("Scale", &EventProbe::scale)
            .method("Flag", &EventProbe::flag)
            .method("Say", &EventProbe::say)
            .method("Hide", &EventProbe::hide)
            .method("Vanish", &EventProbe::vanish);
    }
    void step() { calls.push_back("Step"); }
    void count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }
    void say(const std::string& s) { calls.push_back("Say " + s); }
    void hide() {
        calls.push_back("Hide");
        object().setActive(false);
    }
    void vanish() { object().destroy(); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// tests/scenes/animation/Clips.json: a rig whose clip player drives its children, with the clip
// files of tests/scenes/animation/content.
class ClipPlayerTest : public ::testing::Test {
public:  // the cases of a table read the rig through the fixture
    ClipPlayerTest() : game(sourceDir() / "tests" / "scenes" / "animation" / "content") {
        // The type has to be registered before the scene is loaded, because the probe on Rig comes
        // from the scene and not from a call here.
        game.engine().registry().add<EventProbe>("EventProbe");
        game.loadFixture("animation/Clips.json");
        game.step(1);
    }
    ClipPlayer& player() { return game.component<ClipPlayer>("Rig"); }
    Transform& at(const std::string& child) { return game.object("Rig/" + child).transform(); }
    const Calls& calls() { return game.component<EventProbe>("Rig").calls; }
    // One frame that moves no clock: the clip's values at its current time, events there included.
    void holdStill() {
        // Lets a test see a clip at exactly 0 s after play. An ordinary 0.02 s frame on a line
        // from 0 to 90 over 1 s would already read 1.8. The old step is put back because later
        // calls to step and runFor need it.
        const double dt = game.dt;
        game.dt = 0.0;
        game.step(1);
        game.dt = dt;
    }
    TestEngine game;
};

TEST_F(ClipPlayerTest, CurvesDriveEachKindOfPropertyFromStartToEnd) {
    struct Case {
        const char* clip;
        const char* what;
        std::function<float(ClipPlayerTest&)> read;
        float atStart, atHalf, atEnd;
    };
    // The rows share one rig, and Show is played again for each of its properties, so the start
    // value also proves that play rewinds a finished clip. The panel row reads 0.2 at half time
    // because a stepped curve holds its key until the next one is reached.
    const Case cases[] = {
        {"DoorOpen", "hinge yaw (clip file)",
         [](ClipPlayerTest& t) { return t.at("Hinge").localEulerAngles().y; }, 0.0f, 45.0f, 90.0f},
        {"Show", "scale y", [](ClipPlayerTest& t) { return t.at("Mover").localScale().y; }, 1.0f, 2.0f, 3.0f},
        {"Show", "fill",
         [](ClipPlayerTest& t) { return t.game.component<Image>("Rig/Bar").fillAmount(); }, 1.0f, 0.5f, 0.0f},
        {"Show", "image alpha",
         [](ClipPlayerTest& t) { return t.game.component<Image>("Rig/Bar").color.a; }, 0.0f, 0.5f, 1.0f},
        {"Show", "text alpha",
         [](ClipPlayerTest& t) { return t.game.component<Text>("Rig/Label").color.a; }, 1.0f, 0.5f, 0.0f},
        {"Show", "panel alpha, stepped",
         [](ClipPlayerTest& t) { return t.game.component<Panel>("Rig/Backdrop").color.a; }, 0.2f, 0.2f, 1.0f},
        {"Show", "light intensity",
         [](ClipPlayerTest& t) { return t.game.component<Light>("Rig/Lamp").intensity; }, 0.0f, 2.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().play(c.clip);
        holdStill();
        EXPECT_NEAR(c.read(*this), c.atStart, 1e-3f);
        game.runFor(0.5);
        EXPECT_NEAR(c.read(*this), c.atHalf, 1e-3f);
        game.runFor(0.5);
        // The clips in the table last 1 s, and the frame that reaches the end both writes the
        // final values and stops the clip.
        EXPECT_FALSE(player().isPlaying());
        EXPECT_NEAR(c.read(*this), c.atEnd, 1e-3f);
        game.runFor(0.5);  // ended: the last values stay
        EXPECT_NEAR(c.read(*this), c.atEnd, 1e-3f);
    }
    // What no curve drives is left alone.
    EXPECT_FLOAT_EQ(at("Mover").localPosition().y, 3.0f);
    // Show drove this object's scale y to 3, yet x is still 1: a curve writes its own component
    // and not the whole vector.
    EXPECT_FLOAT_EQ(at("Mover").localScale().x, 1.0f);
}

// A line between keys at the ends of the float range: their difference is beyond a float.
TEST(ClipCurveTest, ALineBetweenExtremeKeysStaysBetweenThem) {
    ClipCurve curve;
    curve.keys = {{0.0f, 3e38f}, {1.0f, -3e38f}};
    const std::pair<double, float> samples[] = {{-1.0, 3e38f}, {0.0, 3e38f}, {0.5, 0.0f}, {1.0, -3e38f}, {2.0, -3e38f}};
    for (const auto& [time, value] : samples) {
        EXPECT_FLOAT_EQ(curve.evaluate(time), value) << "at " << time;
    }
}

TEST_F(ClipPlayerTest, EulerCurvesCombineIntoOneRotation) {
    player().play("Tilt");  // pitch 90 and yaw 90: applied Z, then X, then Y
    game.step(1);
    const vec3 forward = at("Hinge").forward();
    const vec3 up = at("Hinge").up();
    // Pitch turns forward from +z to -y, and yaw about y then leaves it there. Up goes from +y to
    // +z by pitch and on to +x by yaw. With yaw first, forward would end on +x and its y would be
    // 0.
    EXPECT_NEAR(forward.y, -1.0f, 1e-4f);
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
}

// A quaternion curve turns the shortest way (270 degrees about Y is a quarter turn back), and
// clips that both turn an object blend as turns; Euler curves apply over the quaternion.
TEST_F(ClipPlayerTest, RotationCurvesTurnTheShortWayAndBlendAsTurns) {
    const auto yaw = [this] {
        const vec3 f = at("Hinge").forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    player().play("Turn");
    game.runFor(0.5);
    EXPECT_NEAR(yaw(), -45.0f, 0.5f);
    game.runFor(0.6);
    EXPECT_NEAR(yaw(), -90.0f, 0.01f);

    player().play("FaceLeft");
    game.step(1);
    EXPECT_NEAR(yaw(), -60.0f, 0.01f);
    player().crossFade("FaceRight", 1.0f);
    game.runFor(0.5);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);  // equal weights: halfway
    game.runFor(0.6);
    EXPECT_NEAR(yaw(), 60.0f, 0.01f);
    EXPECT_NEAR(at("Hinge").localEulerAngles().z, 30.0f, 0.01f);
}

TEST_F(ClipPlayerTest, ALoopingClipWraps) {
    player().play("Slide");
    game.runFor(1.3);
    EXPECT_TRUE(player().isPlaying("Slide"));
    EXPECT_NEAR(at("Mover").localPosition().x, 0.3f, 1e-4f);
    // The play time is wrapped as well: 1.3 s into a 1 s loop reads 0.3, not the total.
    EXPECT_NEAR(player().playTime(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(at("Mover").localPosition().y, 3.0f);
}

TEST_F(ClipPlayerTest, TheActiveFlagStepsEvenOnALinearCurve) {
    player().play("Reveal");
    game.step(1);
    EXPECT_FALSE(at("Lamp").object().activeSelf());
    game.runFor(0.6);  // a line from 0 to 1 would have passed 0.5 here
    EXPECT_FALSE(at("Lamp").object().activeSelf());
    game.runFor(0.4);
    EXPECT_TRUE(at("Lamp").object().activeSelf());
}

TEST_F(ClipPlayerTest, ACrossFadeBlendsByWeightAndStopsTheFadedClip) {
    player().play("Left");
    game.step(1);
    EXPECT_FLOAT_EQ(at("Mover").localPosition().x, -1.0f);
    player().crossFade("Right", 1.0f);
    // The new clip is the current one as soon as the fade is asked for, although both go on
    // playing.
    EXPECT_EQ(player().currentClip(), "Right");
    game.runFor(0.5);
    // Halfway through the 1 s fade both weights are 0.5: -1 * 0.5 + 1 * 0.5 = 0.
    EXPECT_NEAR(at("Mover").localPosition().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(at("Mover").localPosition().z, 2.0f);  // only Right drives it: Right's value
    EXPECT_TRUE(player().isPlaying("Left"));
    EXPECT_TRUE(player().isPlaying("Right"));
    // These 25 frames add the missing 0.5 s. If a repeated request restarted the fade, Left would
    // still be playing afterwards.
    for (int frame = 0; frame < 25; ++frame) {  // asked again every frame, it still ends on time
        player().crossFade("Right", 1.0f);
        game.step(1);
    }
    EXPECT_FLOAT_EQ(at("Mover").localPosition().x, 1.0f);
    EXPECT_FALSE(player().isPlaying("Left"));
    EXPECT_TRUE(player().isPlaying("Right"));
}

TEST_F(ClipPlayerTest, SpeedScalesClipTimeAndIsKeptAcrossPlays) {
    player().setSpeed("DoorOpen", 2.0f);
    player().play("DoorOpen");
    // At double speed 0.48 s of game time is 0.96 s of the clip; the next frame adds 0.04 and
    // reaches the end.
    game.runFor(0.48);
    EXPECT_TRUE(player().isPlaying("DoorOpen"));
    game.step(1);
    EXPECT_FALSE(player().isPlaying("DoorOpen"));
    EXPECT_NEAR(at("Hinge").localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(player().speed("DoorOpen"), 2.0f);
    // Asking for the speed of an unknown clip gives 0 and does not throw.
    EXPECT_FLOAT_EQ(player().speed("Nope"), 0.0f);

    player().setSpeed("DoorOpen", 0.25f);  // a walk clip slowed to a stroll
    player().play("DoorOpen");
    // 2 s at a quarter of the speed is 0.5 s of the clip, hence half of the 90 degrees.
    game.runFor(2.0);
    EXPECT_NEAR(at("Hinge").localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, TimeScaleZeroFreezesClips) {
    player().play("DoorOpen");
    game.runFor(0.5);
    game.engine().time().setTimeScale(0.0f);
    game.runFor(2.0);
    EXPECT_TRUE(player().isPlaying("DoorOpen"));
    EXPECT_NEAR(player().playTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(at("Hinge").localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, EventsFireOnceAtTheirTimeOnEveryLoopWithTheirArguments) {
    player().play("Steps");
    game.step(1);
    EXPECT_EQ(calls(), (Calls{"Step"}));  // at 0, as the clip starts
    game.runFor(0.46);                     // 0.48 s
    EXPECT_EQ(calls(), (Calls{"Step"}));
    game.step(1);  // 0.5 s: both events there, in the order written
    EXPECT_EQ(calls(), (Calls{"Step", "Count 7", "Say creak"}));
    game.runFor(0.5);  // the end, and the next pass's start
    EXPECT_EQ(calls(), (Calls{"Step", "Count 7", "Say creak", "Scale 0.250000", "Flag true", "Step"}));
    // Now at 1.5 s, the second pass has reached its middle: the six calls so far plus Count and
    // Say make eight.
    game.runFor(0.5);
    EXPECT_EQ(calls().size(), 8u);
    EXPECT_EQ(calls().back(), "Say creak");
}

TEST_F(ClipPlayerTest, AClipFadingOutFiresNoEvents) {
    player().play("Steps");
    game.runFor(0.2);
    player().crossFade("Left", 1.0f);
    // The fade takes 1 s, so Steps is still playing at 0.7 s, past its events at 0.5 s, yet only
    // the call from its start is recorded.
    game.runFor(0.5);  // Steps passes 0.5 s while it fades
    EXPECT_EQ(calls(), (Calls{"Step"}));
}

TEST_F(ClipPlayerTest, AnEventThatSwitchesThePlayerOffEndsTheClipAndItsOtherEvents) {
    player().play("Vanish");
    game.runFor(0.5);
    EXPECT_EQ(calls(), (Calls{"Hide"}));
    EXPECT_FALSE(game.object("Rig").activeSelf());
    EXPECT_FALSE(player().isPlaying());
    // Switching the object on again does not resume the clip: another second of frames adds no
    // call.
    game.object("Rig").setActive(true);
    game.runFor(1.0);
    EXPECT_EQ(calls(), (Calls{"Hide"}));
}

// Players before and after one whose event destroys its object advance every frame as before.
TEST(ClipPlayersTest, APlayerDestroyedByItsOwnEventGoesAndThoseAroundItPlayOn) {
    TestEngine game;
    game.engine().registry().add<EventProbe>("EventProbe");
    const std::string bob = R"({"name": "Bob", "length": 1, "loop": true,
        "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}])";
    std::string objects;
    for (const char* name : {"One", "Two", "Three"}) {
        const bool vanishes = std::string(name) == "Two";
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + name +
                   R"(", "components": [{"type": "EventProbe"}, {"type": "ClipPlayer", "playOnStart": "Bob", "clips": [)" +
                   bob + (vanishes ? R"(, "events": [{"time": 0.5, "call": "Vanish"}, {"time": 0.5, "call": "Step"}]})" : "}") +
                   "]}]}";
    }
    game.loadText(R"({"objects": [)" + objects + "]}");
    game.runFor(0.6);
    EXPECT_EQ(game.scene().find("Two"), nullptr);
    game.runFor(0.3);
    for (const char* name : {"One", "Three"}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(game.object(name).transform().localPosition().y, 0.9f, 1e-4f);
    }
}

}  // namespace
}  // namespace lurk
