/*
 * Loads small scenes built around a single animation clip and checks how the loader judges them. A
 * scene string goes into a fresh engine, and the outcome comes back as plain text: the content
 * error's message, or "(loaded)" when nothing was thrown. Bad clips are matched against a fragment
 * of that message, good ones against "(loaded)" exactly. The last test uses no scene at all and
 * asks the asset store for clip files directly, so its messages start at the clip file instead of
 * at a scene field.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/content_error.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A door whose clip player holds the one clip under test; the clip files are those of
// tests/scenes/animation/content.
std::string doorWith(const std::string& clip) {
    // The clip text is spliced in as raw JSON, so it may be an inline object or a quoted
    // reference, and a reference must bring its own quotes. Hinge is the only child and has no
    // components, which is why "Hinge" resolves as a path, "Hinge/Panel" does not, and a curve on
    // Image.fillAmount finds no Image there.
    return R"({"objects": [{"name": "Door",
                            "components": [{"type": "Slider"}, {"type": "ClipPlayer", "clips": [)" +
           clip + R"(]}],
                            "children": [{"name": "Hinge"}]}]})";
}

// Builds a new engine on each call, so nothing loaded or reported for one clip can affect the
// next. Only ContentError becomes text; another kind of exception passes through and fails the
// calling test.
std::string contentErrorOf(const std::string& scene) {
    TestEngine game(sourceDir() / "tests" / "scenes" / "animation" / "content");
    try {
        // No frame is stepped after this, so an error must come from loading itself, not from
        // playing the clip.
        game.loadText(scene);
    } catch (const ContentError& e) {
        return e.what();
    }
    // Contains none of the messages expected below, so a bad clip that loads fails its case and
    // prints as "gave: (loaded)".
    return "(loaded)";
}

TEST(ClipContentTest, BadClipsAreRefusedAtLoadNamingTheFileTheObjectAndTheField) {
    struct Case {
        const char* clip;
        // Needs to appear somewhere in the error, not to equal it, so long lists of expected names
        // can be cut short. A leading newline shows that the problem begins a further line: the
        // two BadCurves cases together prove that one load reports both faults in the file.
        const char* message;
    };
    // Indices count from 0 and point at the entry that breaks the rule: key times 0, 1, 0.5 blame
    // keys[2], the first one earlier than its predecessor.
    const Case cases[] = {
        {R"({"name": "Open", "length": 1, "curves": [{"property": "localPosition.w", "keys": [[0, 0]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].property: unknown property \"localPosition.w\" (expected "
         "one of localPosition.x,"},
        {R"({"name": "Open", "length": 1, "curves": [{"property": "active", "keys": [[0, 0], [1]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].keys[1]: expected a key [time, value] of two numbers, got a list"},
        {R"({"name": "Open", "length": 1, "curves": [{"property": "localRotation", "keys": [[0, [0, 0, 0, 0]]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].keys[0]: expected a key [time, [x, y, z, w]]: a time and "
         "a rotation of four numbers, not all 0, got a list"},
        {R"({"name": "Open", "length": 1, "curves": [{"property": "active", "keys": []}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].keys: no keys (expected at least one [time, value])"},
        {R"({"name": "Open", "length": 1, "curves": [{"property": "active", "keys": [[0, 0], [1, 1], [0.5, 0]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].keys[2]: keys out of time order: a key at 0.5 s after one "
         "at 1 s"},
        {R"({"name": "Open", "length": 1,
               "curves": [{"property": "active", "interpolation": "smooth", "keys": [[0, 1]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].interpolation: expected \"linear\" or \"step\", got \"smooth\""},
        {R"({"name": "Open", "length": -1})",
         "Fixture.json: Door: ClipPlayer.clips[0].length: expected a length of 0 or more seconds, got -1"},
        {R"({"name": "Open", "length": 1, "events": [{"time": 0.5}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].events[0].call: missing"},
        {R"({"name": "Open", "length": 1, "events": [{"time": 2, "call": "SetValue", "arg": 1}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].events[0].time: expected a time from 0 to the clip's length (1 s), got 2"},
        {R"({"name": "Open", "length": 1,
               "events": [{"time": 0.5, "call": "SetValue", "arg": 1}, {"time": 0.2, "call": "SetValue", "arg": 0}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].events[1].time: events out of time order"},
        // Checked once the whole tree exists: targets and operations on the player's object.
        {R"({"name": "Open", "length": 1, "curves": [{"path": "Hinge/Panel", "property": "active", "keys": [[0, 1]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].path: no object \"Hinge/Panel\" below \"Door\""},
        {R"({"name": "Open", "length": 1, "curves": [{"path": "Hinge", "property": "Image.fillAmount", "keys": [[0, 1]]}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].curves[0].path: \"Door/Hinge\" has no Image for Image.fillAmount"},
        {R"({"name": "Open", "length": 1, "events": [{"time": 0.5, "call": "Slam"}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].events[0].call: no component on \"Door\" has the operation \"Slam\""},
        {R"({"name": "Open", "length": 1, "events": [{"time": 0.5, "call": "SetValue", "arg": "loud"}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].events[0].arg: SetValue takes a number, not a string"},
        {R"({"name": "Open", "length": 1, "events": [{"time": 0.5, "call": "SetValue"}]})",
         "Fixture.json: Door: ClipPlayer.clips[0].events[0].arg: SetValue takes a number: give the event an \"arg\""},
        // Clip files: the scene field that names the file, then the file and the place in it.
        {R"("clip:PanelSwing")",
         "Fixture.json: Door: ClipPlayer.clips[0]: clips/PanelSwing.json: curves[0].path: no object \"Hinge/Panel\" "
         "below \"Door\""},
        {R"("clip:BadCurves")",
         "Fixture.json: Door: ClipPlayer.clips[0]: clips/BadCurves.json: curves[0].property: unknown property "
         "\"localRotation.y\""},
        {R"("clip:BadCurves")",
         "\nFixture.json: Door: ClipPlayer.clips[0]: clips/BadCurves.json: curves[1].keys[2]: keys out of time order"},
    };
    // A failed expectation does not stop the loop, so one run shows each case that is wrong.
    for (const Case& c : cases) {
        const std::string error = contentErrorOf(doorWith(c.clip));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.clip << "\n  gave: " << error;
    }
}

TEST(ClipContentTest, AGoodClipLoadsWithItsTargetsAndOperationsInPlace) {
    // The events sit at 0 and 1 in a clip of length 1, so both ends of the allowed time range are
    // shown to be accepted.
    const std::string clip = R"({"name": "Open", "length": 1, "loop": true,
        "curves": [{"path": "Hinge", "property": "localEulerAngles.y", "interpolation": "step", "keys": [[0, 0], [1, 90]]}],
        "events": [{"time": 0, "call": "SetValue", "arg": 1}, {"time": 1, "call": "SetValue", "arg": 0.5}]})";
    EXPECT_EQ(contentErrorOf(doorWith(clip)), "(loaded)");
    EXPECT_EQ(contentErrorOf(doorWith(R"("clip:DoorOpen")")), "(loaded)");
    // In a template, paths lead from the copy's player, in the copy and in the side build alike.
    EXPECT_EQ(contentErrorOf(R"({"templates": {"Gate": {"name": "Gate", "children": [{"name": "Hinge"}],
                                                        "components": [{"type": "ClipPlayer", "clips": ["clip:DoorOpen"]}]}},
                                 "objects": [{"name": "Yard", "children": [{"name": "Front", "template": "#Gate"}]}]})"),
              "(loaded)");
}

TEST(ClipContentTest, AClipFileIsCheckedOnItsOwnByTheAssets) {
    Assets assets(sourceDir() / "tests" / "scenes" / "animation" / "content");
    // Has to run before problem() is read, since this request is what produces the text.
    EXPECT_EQ(assets.clip("BadCurves"), nullptr);
    // Compared in full, unlike the fragments above, so adding, renaming or reordering an
    // animatable property means updating this list.
    EXPECT_EQ(assets.problem(),
              "clips/BadCurves.json: curves[0].property: unknown property \"localRotation.y\" (expected one of "
              "localPosition.x, localPosition.y, localPosition.z, localEulerAngles.x, localEulerAngles.y, "
              "localEulerAngles.z, localScale.x, localScale.y, localScale.z, active, Image.color.a, Text.color.a, "
              "Panel.color.a, Image.fillAmount, Light.intensity, localRotation)\n"
              "clips/BadCurves.json: curves[1].keys[2]: keys out of time order: a key at 0.5 s after one at 1 s (times "
              "must rise)");
    // Asked of the same store that has just refused a file: an earlier failure must not spoil a
    // later good request.
    const AnimationClip* door = assets.clip("DoorOpen");
    // Asserted, not merely expected, because the lines below dereference the pointer; the curve
    // count is asserted for the same reason before curves[0] is read.
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name, "DoorOpen");
    ASSERT_EQ(door->curves.size(), 1u);
    EXPECT_EQ(door->curves[0].path, "Hinge");
    EXPECT_EQ(door->curves[0].property, ClipProperty::EulerY);
}

}  // namespace
}  // namespace lurk
