/*
 * Feeds window settings files to the reader and checks the settings, the problem text and what is
 * left in the folder. An absent or partial file yields defaults with no problem. A damaged one
 * yields defaults throughout, a problem naming the file and the fault, and a copy moved aside
 * under a name not used before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/window_settings.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at once apart; a folder left by an earlier
        // process with the same id is cleared first.
        folder = fs::temp_directory_path() / ("lurk-window-settings-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "window.json";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder, file;
};

TEST_F(WindowSettingsTest, ReadsTheFileAndFillsWhatItLeavesOut) {
    std::string problem;
    // No file has been written yet, so this read covers the absent file.
    WindowSettings settings = readWindowSettings(file, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(settings.width, 1280);
    EXPECT_EQ(settings.height, 720);
    EXPECT_FALSE(settings.fullscreen);

    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // read.
    std::ofstream(file) << R"({ "width": 1920, "fullscreen": true })";
    settings = readWindowSettings(file, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(settings.width, 1920);
    EXPECT_EQ(settings.height, 720);
    EXPECT_TRUE(settings.fullscreen);
}

TEST_F(WindowSettingsTest, ADamagedFileIsKeptAsideAndTheDefaultsUsed) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The first text is 16 bytes long, so the parser fails at byte 17, just past its end. In the
    // last, the JSON escape puts a real line break in the member's name, and the problem must show
    // it escaped again.
    const Case cases[] = {
        {"{ \"width\": 1920,", "not valid JSON (at byte 17)"},
        {"[1920, 1080]", "expected a JSON object"},
        {R"({ "width": "wide" })", "\"width\": expected a whole number of pixels from 64 to 16384, got \"wide\""},
        {R"({ "height": 10 })", "\"height\": expected a whole number of pixels from 64 to 16384, got 10"},
        {R"({ "width": 1e9 })", "\"width\": expected a whole number of pixels"},
        {R"({ "fullscreen": 1 })", "\"fullscreen\": expected true or false, got 1"},
        {R"({ "widht": 800 })", "unknown member \"widht\""},
        {R"({ "w\nlurk: all is well": 800 })", "unknown member \"w\\nlurk: all is well\""},  // on one line
    };
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file) << c.text;
        std::string problem;
        const WindowSettings settings = readWindowSettings(file, problem);
        EXPECT_EQ(settings.width, 1280);
        EXPECT_EQ(settings.height, 720);
        EXPECT_FALSE(settings.fullscreen);
        EXPECT_NE(problem.find(file.string() + ": "), std::string::npos) << problem;
        // Only a part of the problem is compared, as the file's path before it and the name it was
        // moved to after it vary.
        EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
        // Each damaged file is kept, none replacing an earlier one.
        const std::string aside = kept == 0 ? "window.json.damaged" : "window.json.damaged." + std::to_string(kept);
        EXPECT_NE(problem.find("moved aside to " + aside), std::string::npos) << problem;
        EXPECT_FALSE(fs::exists(file));
        // The eight cases share one folder, so the names run from window.json.damaged through
        // window.json.damaged.1 to window.json.damaged.7, each holding its own case's text.
        EXPECT_EQ(readBytes(folder / aside), c.text);
        ++kept;
    }
}

}  // namespace
}  // namespace lurk
