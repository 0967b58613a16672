/*
 * Checks Input together with ScriptedInput, which turns lines of "<seconds> <verb> ..." into
 * button, key, pad, axis, pointer and finger states. ScriptedFrames calls beginFrame with a
 * growing time, and after each frame the tests read the state back, often as one letter per frame
 * so that a whole run compares as a short string. Other tests cover virtual axes, a change of
 * source, key names, and the errors from parsing a text or a file. State belongs to a frame, so
 * nothing in a script takes effect until beginFrame reaches its time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/input.h"

namespace lurk {
namespace {

// An Input fed by a script, stepped at a fixed frame time with real time summed frame by
// frame as the engine does. The first frame is at time 0.
class ScriptedFrames {
public:
    // At the default of 0.02 s, a line at 0.06 takes effect in frame 3, counting from 0.
    explicit ScriptedFrames(const std::string& script, double frameTime = 0.02)
        : frameTime_(frameTime) {
        input.setSource(ScriptedInput::parse(script));
    }

    void step() {
        // The time is passed on before it is advanced, which puts the first frame at 0. Adding up
        // instead of multiplying keeps the rounding error that the timing test below depends on.
        input.beginFrame(realTime_);
        realTime_ += frameTime_;
    }

    // One letter a frame: D went down, H held, U went up, '.' nothing; '?' for a state that
    // cannot be (down but not held, say).
    std::string trace(int frames, const std::function<char(const Input&)>& letterOf) {
        std::string letters;
        for (int frame = 0; frame < frames; ++frame) {
            // Each call goes on from the frame where the last one stopped, so a test can trace a
            // few frames, look at the state, and trace some more.
            step();
            letters += letterOf(input);
        }
        return letters;
    }

    Input input;

private:
    double frameTime_;
    double realTime_ = 0.0;
};

char frameLetter(bool held, bool wentDown, bool wentUp) {
    // Four combinations make sense: held gives D or H, not held gives U or a dot. Held together
    // with went up, or went down without held, falls through to '?', which no expected string
    // contains.
    if (held && !wentUp) {
        return wentDown ? 'D' : 'H';
    }
    if (!held && !wentDown) {
        return wentUp ? 'U' : '.';
    }
    return '?';
}

std::function<char(const Input&)> button(const std::string& name) {
    // The name is copied into the function, which outlives the argument it was made from.
    return [name](const Input& input) {
        return frameLetter(input.getButton(name), input.getButtonDown(name), input.getButtonUp(name));
    };
}

std::function<char(const Input&)> key(Key key) {
    return [key](const Input& input) {
        return frameLetter(input.getKey(key), input.getKeyDown(key), input.getKeyUp(key));
    };
}

std::function<char(const Input&)> pointer() {
    return [](const Input& input) {
        return frameLetter(input.pointerHeld(), input.pointerWentDown(), input.pointerWentUp());
    };
}

template <class Exception, class Call>
std::string errorOf(Call call) {
    // Catches only the given kind of exception. Another kind passes through and fails the test, so
    // the type is checked along with the text.
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    // Returned when nothing was thrown, so that a missing error fails the comparison of the
    // message.
    return "(no error)";
}

TEST(ScriptedInputTest, ButtonFramesFollowTheScript) {
    // Frame i is at i * 0.02 s.
    struct Case {
        // Shown when a case fails, since the strings alone do not say which rule is meant.
        const char* what;
        const char* script;
        const char* frames;
    };
    // A line between two frames waits for the later one: 0.03 and 0.035 both fall after frame 1
    // (0.02) and land in frame 2 (0.04). A press lasts one full frame even if a release follows
    // within that frame, while a hold released at the same time leaves no trace. So "0.03 press,
    // 0.035 release" gives "..DU..", but "0.02 hold, 0.02 release" gives "....".
    const Case cases[] = {
        {"press is down and held for exactly one frame", "0.04 press Jump", "..DU.."},
        {"hold until release", "0.02 hold Jump\n0.08 release Jump", ".DHHU.."},
        {"press and release in one frame keep the press", "0.03 press Jump\n0.035 release Jump",
         "..DU.."},
        {"two presses in one frame are one frame", "0.03 press Jump\n0.035 press Jump", "..DU.."},
        {"press then hold in one frame stays held", "0.03 press Jump\n0.035 hold Jump", "..DHH"},
        {"hold the frame after a press keeps it held", "0.02 press Jump\n0.04 hold Jump", ".DHHH"},
        {"release of a button not held is nothing", "0.02 release Jump", "....."},
        {"lines apply in time order", "0.08 release Jump\n0.02 hold Jump", ".DHHU.."},
        {"same time: file order, release last", "0.02 hold Jump\n0.02 release Jump", "...."},
        {"same time: file order, hold last", "0.02 release Jump\n0.02 hold Jump", ".DHH"},
        {"comments, blank lines and CRLF", "# intro\n\n   # indented\r\n0.02 hold Jump\r\n"
                                           "0.06 release Jump\r\n", ".DHU."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFrames frames(c.script);
        // The expected string also sets how many frames are run.
        EXPECT_EQ(frames.trace(static_cast<int>(std::string(c.frames).size()), button("Jump")),
                  c.frames);
    }
}

TEST(ScriptedInputTest, KeysAndPadButtonsAreSeparateFromButtons) {
    // The last three lines go back to earlier times, which also shows that keys, buttons and pad
    // share one timeline. The name Escape is used both as a key and as a plain button, to show
    // that they do not mix.
    const char* script = "0.02 press key:Escape\n0.06 hold key:Space\n0.10 release key:Space\n"
                         "0.02 hold Escape\n0.04 press pad:A\n0.08 hold pad:DpadUp\n0.10 release pad:DpadUp";
    // Has no letter for going up, so the frame after a press reads as a dot. That is why pad:A
    // gives "..D...." where a key would show a U.
    const auto pad = [](PadButton b) {
        return [b](const Input& input) { return input.getPadButton(b) ? (input.getPadButtonDown(b) ? 'D' : 'H') : '.'; };
    };
    // Each check starts a new run, because tracing moves the frames forward.
    EXPECT_EQ(ScriptedFrames(script).trace(7, pad(PadButton::A)), "..D....");
    EXPECT_EQ(ScriptedFrames(script).trace(7, pad(PadButton::DpadUp)), "....D..");
    // With its prefix the name belongs to the pad; asked for as a button, it is one that was never
    // pressed.
    EXPECT_EQ(ScriptedFrames(script).trace(3, button("pad:A")), "...");
    EXPECT_EQ(ScriptedFrames(script).trace(7, key(Key::Escape)), ".DU....");
    EXPECT_EQ(ScriptedFrames(script).trace(7, key(Key::Space)), "...DHU.");
    EXPECT_EQ(ScriptedFrames(script).trace(3, button("key:Escape")), "...");
    // The button is held from 0.02 with no release, while the key of the same name went down and
    // up.
    EXPECT_EQ(ScriptedFrames(script).trace(3, button("Escape")), ".DH");
}

TEST(ScriptedInputTest, PointerTapWithinOneFrameIsNotLost) {
    ScriptedFrames frames(
        "0.02 pointer down 120 80\n0.04 pointer move 130 90\n0.06 pointer up\n"
        "0.09 pointer down 5 6\n0.095 pointer up\n");
    // Frames at 0 and 0.02. The position is that of the frame just traced, so the move at 0.04
    // does not show yet.
    EXPECT_EQ(frames.trace(2, pointer()), ".D");
    EXPECT_EQ(frames.input.pointerPosition(), vec2(120, 80));
    EXPECT_EQ(frames.trace(1, pointer()), "H");
    EXPECT_EQ(frames.input.pointerPosition(), vec2(130, 90));
    // Frames at 0.06, 0.08 and 0.10. The second down and up, at 0.09 and 0.095, both fall before
    // the last of these: the frame still shows the press, and the release comes in the next one.
    EXPECT_EQ(frames.trace(3, pointer()), "U.D");
    EXPECT_EQ(frames.input.pointerPosition(), vec2(5, 6));
    EXPECT_EQ(frames.trace(2, pointer()), "U.");
}

// Each finger by its id, beside the mouse pointer, which the finger lines leave alone.
TEST(ScriptedInputTest, FingersComeAndGoByTheirIdsAndATapWithinOneFrameIsNotLost) {
    ScriptedFrames frames(
        "0.02 finger 0 down 10 20\n0.02 finger 3 down 300 40\n0.04 finger 3 move 310 45\n"
        "0.04 finger 7 move 1 1\n0.06 finger 0 up\n0.075 finger 5 down 1 2\n0.078 finger 5 up\n0.12 finger 3 up\n");
    // Asks the input again at each call, so the result follows the frame that was stepped last.
    const auto touches = [&frames] { return frames.input.touches(); };
    frames.step();
    EXPECT_TRUE(touches().empty());
    frames.step();
    // Frame 1, at 0.02: two lines with the same time both apply, and each finger keeps its own
    // position.
    EXPECT_EQ(touches(), (std::map<int, vec2>{{0, {10, 20}}, {3, {300, 40}}}));
    // The finger lines must not press the mouse pointer.
    EXPECT_FALSE(frames.input.pointerHeld());
    frames.step();
    EXPECT_EQ(touches(), (std::map<int, vec2>{{0, {10, 20}}, {3, {310, 45}}})) << "a finger that is not down stays up";
    frames.step();
    EXPECT_EQ(touches(), (std::map<int, vec2>{{3, {310, 45}}}));
    frames.step();
    // Frame 4, at 0.08: finger 5 came and went at 0.075 and 0.078, and is kept for this one frame.
    EXPECT_EQ(touches(), (std::map<int, vec2>{{3, {310, 45}}, {5, {1, 2}}})) << "down and up in one poll: one frame";
    // The touches of the frame before, so comparing the two shows that finger 5 is new.
    EXPECT_EQ(frames.input.previousTouches(), (std::map<int, vec2>{{3, {310, 45}}}));
    frames.step();
    EXPECT_EQ(touches(), (std::map<int, vec2>{{3, {310, 45}}}));
    frames.step();
    // One frame beyond 0.12, where finger 3 goes up.
    frames.step();
    EXPECT_TRUE(touches().empty());
}

TEST(ScriptedInputTest, AxesTakeNamesWithSpaces) {
    // The last word of an axis line is the value, and the words between "axis" and it are the
    // name. A run of spaces and tabs counts as one space, so "Mouse  \tX" sets the same axis as
    // "Mouse X".
    ScriptedFrames frames("0.00 axis Vertical 1\n0.04 axis Mouse X -0.5\n0.04 axis Vertical 0\n"
                          "0.08 axis Mouse  \tX +0.25\n");
    frames.step();
    EXPECT_FLOAT_EQ(frames.input.getAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(frames.input.getAxis("Mouse X"), 0.0f);
    frames.step();
    // The third step is at 0.04. An axis keeps its value until a later line sets it, so Vertical
    // was still 1 in the frame before.
    frames.step();
    EXPECT_FLOAT_EQ(frames.input.getAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(frames.input.getAxis("Mouse X"), -0.5f);
    // The first word of the name alone must not have become an axis, nor a button.
    EXPECT_FLOAT_EQ(frames.input.getAxis("Mouse"), 0.0f);
    EXPECT_FALSE(frames.input.getButton("Mouse"));
    frames.step();
    frames.step();
    EXPECT_FLOAT_EQ(frames.input.getAxis("Mouse X"), 0.25f);
}

TEST(ScriptedInputTest, EventAppliesAtTheFirstFrameAtOrAfterItsTime) {
    // Summed frame times fall short of the decimal time in some of these (0.1 * 10, 0.02 * 500)
    // and drift by more than a nanosecond over an hour (0.02 * 180000).
    struct Case {
        double frameTime;
        const char* time;
        int frame;
    };
    // The frame is the time divided by the frame time, rounded up: 1.01 / 0.02 is 50.5, so frame
    // 51. Where the summed time falls just short of the decimal one, an exact comparison would
    // apply the line one frame late.
    const Case cases[] = {
        {0.02, "1.00", 50}, {0.02, "10.00", 500}, {0.02, "3600.00", 180000},
        {1.0 / 60.0, "1.00", 60}, {0.1, "1.0", 10}, {0.02, "1.01", 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ScriptedFrames frames(std::string(c.time) + " press Use", c.frameTime);
        // Stays -1 if the press is not seen by the expected frame. A late event therefore reads as
        // -1, and an early one as a smaller frame number.
        int downAt = -1;
        for (int frame = 0; frame <= c.frame && downAt < 0; ++frame) {
            frames.step();
            if (frames.input.getButtonDown("Use")) {
                downAt = frame;
            }
        }
        EXPECT_EQ(downAt, c.frame);
    }
}

TEST(InputTest, VirtualAxisOffCentreOverridesTheSourceUntilUnregistered) {
    ScriptedFrames frames("0.00 axis Horizontal 0.3");
    Input& input = frames.input;
    frames.step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.3f);

    // The caller moves the stick through this shared handle, and the input reads it by name. The
    // new value counts at once, without another frame.
    std::shared_ptr<VirtualAxis> stick = input.registerVirtualAxis("Horizontal");
    EXPECT_TRUE(input.hasVirtualAxis("Horizontal"));
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.3f);  // at rest the keys still steer
    stick->update(0.8f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.8f);

    // Registering the same name again puts a new axis at rest in place of the old one. The old
    // handle can still be updated, but the input does not listen to it.
    std::shared_ptr<VirtualAxis> replacement = input.registerVirtualAxis("Horizontal");
    stick->update(-1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.3f);  // the replaced stick is no longer read
    replacement->update(0.5f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.5f);

    input.unregisterVirtualAxis("Horizontal");
    EXPECT_FALSE(input.hasVirtualAxis("Horizontal"));
    frames.step();
    // With the virtual axis gone, the value from the script shows again.
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.3f);

    input.registerVirtualAxis("Joystick")->update(0.7f);
    input.unregisterVirtualAxis("Joystick");
    // This name is in no script, so nothing is left to read and the axis is at 0.
    EXPECT_FLOAT_EQ(input.getAxis("Joystick"), 0.0f);
}

TEST(InputTest, NewSourceStartsWithNothingHeld) {
    ScriptedFrames frames("0.00 hold Use\n0.00 hold key:Tab\n0.00 axis Vertical 1");
    frames.step();
    ASSERT_TRUE(frames.input.getButton("Use"));
    frames.input.setSource(ScriptedInput::parse(""));
    frames.step();
    // The change of source itself reads as a release. Code that waits for a button to come up
    // therefore still sees it happen, instead of the button just vanishing.
    EXPECT_TRUE(frames.input.getButtonUp("Use"));
    EXPECT_TRUE(frames.input.getKeyUp(Key::Tab));
    EXPECT_FLOAT_EQ(frames.input.getAxis("Vertical"), 0.0f);
}

TEST(KeyNameTest, NamesAndKeysRoundTrip) {
    // Walks the enum by number, so the values from A to F12 must follow each other without gaps,
    // and each one needs a name. A key added in that range without a name fails here.
    for (int value = static_cast<int>(Key::A); value <= static_cast<int>(Key::F12); ++value) {
        const Key key = static_cast<Key>(value);
        SCOPED_TRACE(value);
        EXPECT_STRNE(keyName(key), "None");
        EXPECT_EQ(keyFromName(keyName(key)), key);
    }
    struct Case {
        const char* name;
        Key key;
    };
    // The loop above tests only the names that keyName gives. These rows add the short form of the
    // digits and the refusals: upper and lower case matter, "10" is not a digit key, and the
    // prefix "key:" belongs to scripts, not to key names.
    const Case cases[] = {
        {"Escape", Key::Escape}, {"P", Key::P}, {"Digit1", Key::Digit1}, {"0", Key::Digit0},
        {"9", Key::Digit9}, {"F12", Key::F12}, {"LeftShift", Key::LeftShift},
        {"RightAlt", Key::RightAlt},
        {"", Key::None}, {"escape", Key::None}, {"p", Key::None}, {"F13", Key::None},
        {"Digit10", Key::None}, {"10", Key::None}, {"None", Key::None}, {"key:Escape", Key::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyFromName(c.name), c.key) << "'" << c.name << "'";
    }
}

TEST(ScriptedInputTest, ParseErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* script;
        const char* line;
        const char* expected;
    };
    // Numbers must use up their whole word, which is why "1.5s" is refused. "axis Mouse X" without
    // a value is reported for its X, because the last word is taken as the value.
    const Case cases[] = {
        {"abc hold Use", "line 1: ", "expected a time in seconds"},
        {"-0.5 hold Use", "line 1: ", "(a number >= 0) first, got '-0.5'"},
        {"nan hold Use", "line 1: ", "expected a time"},
        {"1.5s hold Use", "line 1: ", "got '1.5s'"},
        {"# intro\n\n1.0 jump Use", "line 3: ", "unknown verb 'jump'"},
        {"1.0", "line 1: ", "expected a verb"},
        {"1.0 hold Use\n1.0 hold", "line 2: ", "expected a button name"},
        {"1.0 press Fire Now", "line 1: ", "one name after 'press'"},
        {"1.0 press key:Esc", "line 1: ", "unknown key 'Esc'"},
        {"1.0 press pad:Z", "line 1: ", "unknown pad button 'Z' (expected a pad button such as pad:A"},
        {"1.0 axis Vertical", "line 1: ", "'<seconds> axis <name> <value>'"},
        {"1.0 axis Mouse X", "line 1: ", "axis value (last on the line), got 'X'"},
        {"1.0 axis Vertical 1e99", "line 1: ", "axis value"},
        {"1.0 pointer down 10", "line 1: ", "'pointer down <x> <y>'"},
        {"1.0 pointer move a 3", "line 1: ", "two numbers"},
        {"1.0 pointer tap 1 2", "line 1: ", "down, move or up"},
        {"1.0 pointer up 3 4", "line 1: ", "nothing after 'pointer up'"},
        {"1.0 finger down 1 2", "line 1: ", "finger id (a whole number >= 0) after 'finger', got 'down'"},
        {"1.0 finger -1 down 1 2", "line 1: ", "got '-1'"},
        {"1.0 finger 1.5 down 1 2", "line 1: ", "got '1.5'"},
        {"1.0 finger 2 down 10", "line 1: ", "'finger <id> down <x> <y>'"},
        {"1.0 finger 2 move a 3", "line 1: ", "two numbers (pixels) after 'finger <id> move', got 'a' '3'"},
        {"1.0 finger 2 tap", "line 1: ", "down, move or up after 'finger <id>'"},
        {"1.0 finger 2 up 3 4", "line 1: ", "nothing after 'finger <id> up'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string message =
            errorOf<std::invalid_argument>([&] { ScriptedInput::parse(c.script); });
        // The line number must start the message, while the expected words may stand anywhere in
        // it.
        EXPECT_EQ(message.rfind(c.line, 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST(ScriptedInputTest, FromFileReadsAScriptAndNamesTheFileInErrors) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "lurk_input_test";
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.txt").string();
    const std::string bad = (folder / "bad.txt").string();
    std::ofstream(good) << "0.00 hold Use\n";
    // The mistake is on the second line, so that the number in the message differs from the first
    // line's.
    std::ofstream(bad) << "0.00 hold Use\n1.00 jump\n";

    Input input;
    input.setSource(ScriptedInput::fromFile(good));
    // The line at 0.00 takes effect with this first frame, not when the source is set.
    input.beginFrame(0.0);
    EXPECT_TRUE(input.getButton("Use"));

    // A script with bad contents gives invalid_argument, and a path that cannot be read gives
    // runtime_error. Neither standard type derives from the other, so the two cannot be confused.
    EXPECT_EQ(errorOf<std::invalid_argument>([&] { ScriptedInput::fromFile(bad); }),
              bad + ": line 2: unknown verb 'jump' (expected hold, release, press, axis, pointer or finger)");
    // The folder exists but has no text to read, so testing only for existence would not be
    // enough.
    for (const std::string& unreadable : {(folder / "missing.txt").string(), folder.string()}) {
        const std::string message =
            errorOf<std::runtime_error>([&] { ScriptedInput::fromFile(unreadable); });
        EXPECT_NE(message.find("'" + unreadable + "'"), std::string::npos) << message;
    }
    std::filesystem::remove_all(folder);
}

// A game's script names only what the controls know: a name no one reads would hold nothing.
TEST(ScriptedInputTest, FromFileTakesOnlyTheNamesOfTheControls) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "lurk_names_test.input";
    // A name must also be of the right kind: Horizontal is known as an axis but refused as a
    // button, and Interact the other way round. The list of known names in the message is in
    // alphabetical order, so a new control changes the expected text.
    const struct {
        std::string script;
        std::string error;  // empty: it loads
    } cases[] = {
        {"0.5 hold Interact\n0.5 axis Mouse X 0.3\n0.6 press key:Escape\n0.7 press pad:A\n", ""},
        {"0.5 hold Use\n0.5 hold Nope\n", "line 2: unknown button 'Nope' (the controls' buttons are Crouch, Drop"},
        {"0.5 press Horizontal\n", "line 1: unknown button 'Horizontal'"},
        {"0.5 axis Mouse Z 1\n", "line 1: unknown axis 'Mouse Z' (the controls' axes are Horizontal, Mouse Scroll Wheel, "
                                  "Mouse X, Mouse Y, Vertical)"},
        {"0.5 axis Interact 1\n", "line 1: unknown axis 'Interact'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Opening the file for writing empties it, so each case replaces the script of the one
        // before.
        std::ofstream(file) << c.script;
        if (c.error.empty()) {
            EXPECT_NE(ScriptedInput::fromFile(file.string()), nullptr);
            continue;
        }
        const std::string message = errorOf<std::invalid_argument>([&] { ScriptedInput::fromFile(file.string()); });
        EXPECT_EQ(message.rfind(file.string() + ": " + c.error, 0), 0u) << message;
    }
    // parse takes a name the controls do not have, which is what lets the tests above use "Jump".
    EXPECT_NE(ScriptedInput::parse("0.5 hold Nope\n"), nullptr);  // a test's own names go
    std::filesystem::remove_all(file);
}

}  // namespace
}  // namespace lurk
