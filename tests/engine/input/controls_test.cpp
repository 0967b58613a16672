/*
 * Checks how the controls are put together: built-in defaults, which a JSON file may replace name
 * by name. The tests compare whole maps, or lists turned into readable names, and look for
 * fragments in the problems that parsing collects. They cover the defaults, a good file, bad
 * entries, and reading from disk with and without a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/controls.h"
#include "player/InputNames.h"

namespace lurk {
namespace {

// Looks for a fragment, so a case can give just the telling part of a message.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems) {
        if (p.find(text) != std::string::npos) return true;
    }
    return false;
}

// Keeps the order of the list, so comparing the result checks the order of the inputs as well.
std::vector<std::string> names(const std::vector<DeviceInput>& list) {
    std::vector<std::string> out;
    for (const DeviceInput& input : list) out.push_back(deviceInputName(input));
    return out;
}

TEST(Controls, EveryNameTheGameReadsHasDesktopDefaultsOfItsKind) {
    const ControlMap& map = defaultControls();
    for (const char* axis : {inputs::Horizontal, inputs::Vertical, inputs::MouseX, inputs::MouseY, inputs::MouseScrollWheel}) {
        ASSERT_TRUE(map.axes.contains(axis)) << axis;
        EXPECT_FALSE(map.axes.at(axis).empty()) << axis;
    }
    for (const char* button : {inputs::Pause, inputs::Crouch, inputs::Drop, inputs::Unhide, inputs::Interact,
                               inputs::Use, inputs::Help, inputs::Fire}) {
        ASSERT_TRUE(map.buttons.contains(button)) << button;
        EXPECT_FALSE(map.buttons.at(button).empty()) << button;
    }
    using Names = std::vector<std::string>;
    // A pair such as "A/D" is one entry of an axis.
    EXPECT_EQ(names(map.axes.at("Horizontal")), (Names{"A/D", "Left/Right", "Pad LeftX"}));
    EXPECT_EQ(names(map.buttons.at("Interact")), (Names{"E", "Mouse Left", "Pad A"}));
    EXPECT_EQ(names(map.buttons.at("Pause")), (Names{"Escape", "P", "Pad Start"}));
}

TEST(Controls, AFileReplacesTheListsItGivesAndKeepsTheRest) {
    std::vector<std::string> problems;
    const ControlMap map = parseControls(R"({ "Interact": ["K", "Mouse Right"], "Vertical": ["Down/Up"] })",
                                         "controls.json", problems);
    // front() is evaluated only if the check fails, when there is a problem to show.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(names(map.buttons.at("Interact")), (std::vector<std::string>{"K", "Mouse Right"}));
    EXPECT_EQ(names(map.axes.at("Vertical")), (std::vector<std::string>{"Down/Up"}));
    // "Use" is not in the file, so it keeps its default list.
    EXPECT_EQ(map.buttons.at("Use"), defaultControls().buttons.at("Use"));
}

TEST(Controls, BadEntriesAreNamedAndTheirNamesKeepTheDefaults) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // One bad entry discards the whole list it stands in: in ["E", 5] the valid "E" is not kept
    // either. A text that is not an object, or not valid JSON, changes nothing at all.
    const Case cases[] = {
        {R"({ "Interact": ["Mouse Lft"] })", "controls.json: \"Interact\": unknown input \"Mouse Lft\""},
        {R"({ "Interact": ["E", 5] })", "\"Interact\": expected the name of an input, got 5"},
        {R"({ "Interact": "E" })", "\"Interact\": expected a list of inputs"},
        {R"({ "Interact": ["Mouse X"] })", "\"Mouse X\" is an axis; a button takes keys"},
        {R"({ "Horizontal": ["A"] })", "\"A\" is a button; an axis takes key pairs"},
        {R"({ "Horizontal": ["A/Nope"] })", "unknown input \"A/Nope\""},
        {R"({ "Jump": ["Space"] })", "\"Jump\" is not an input the game reads; ignored"},
        // Escaped, so a name cannot write lines of its own into the log.
        {R"({ "Jump\nlurk: all is well": ["Space"] })", "\"Jump\\nlurk: all is well\" is not an input the game reads"},
        {R"({ "Use": ["\u0007"] })", "\"Use\": unknown input \"\\u0007\""},
        {R"([ "E" ])", "controls.json: expected a JSON object of input names"},
        {R"({ "Interact": [)", "using the default controls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const ControlMap map = parseControls(c.text, "controls.json", problems);
        // Exactly one problem per text; the ASSERT also protects the front() below from an empty
        // list.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(mentions(problems, c.problem)) << problems.front();
        // Compares the full maps, so a bad entry may not disturb any other name.
        EXPECT_EQ(map.buttons, defaultControls().buttons);
        EXPECT_EQ(map.axes, defaultControls().axes);
    }
}

TEST(Controls, TheFileInTheDataDirectoryIsOptional) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lurk-controls-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<std::string> problems;
    // A missing file gives the defaults and is not reported as a problem.
    EXPECT_EQ(readControls(folder / "controls.json", problems).buttons, defaultControls().buttons);
    EXPECT_TRUE(problems.empty());

    std::ofstream(folder / "controls.json") << R"({ "Use": ["U"] })";
    EXPECT_EQ(names(readControls(folder / "controls.json", problems).buttons.at("Use")), std::vector<std::string>{"U"});
    // The same list went through both reads, so this covers the second one too.
    EXPECT_TRUE(problems.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lurk
