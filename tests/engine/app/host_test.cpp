/*
 * Runs the host's start-up sequence against fixture content and a scratch folder. A test fills
 * HostOptions, hostEngineOptions turns them into engine options and makes the data folder, an
 * Engine is built from the result, startHostedEngine prepares it, and loadFirstScene picks the
 * scene. The tests check which scene wins, what the exceptions say, and that log lines written
 * before start-up finished still reach standard output.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/app/host.h"
#include "register_game.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtureContent = sourceDir() / "tests" / "scenes" / "app" / "content";

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        scratch = fs::temp_directory_path() / ("lurk-host-test-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same id may have left; a missing folder is not
        // an error for remove_all.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        options.contentDirectory = kFixtureContent;
        // Left uncreated on purpose of the sequence: hostEngineOptions makes it.
        options.dataDirectory = scratch / "data";
        options.registerTypes = registerGameTypes;
    }
    void TearDown() override { fs::remove_all(scratch); }

    fs::path scratch;
    HostOptions options;
};

TEST_F(HostTest, TheFirstSceneIsTheFileElseTheNameElseTheStartScene) {
    const fs::path extra = kFixtureContent / "scenes" / "Extra.json";
    struct Case {
        std::string scene;
        fs::path sceneFile;
        std::string loaded;  // the active scene, or empty when loading throws
        std::string problem;
    };
    // Broken appears twice: with a file beside it Extra loads, and alone it fails with its own
    // error, so the first row shows that the name was passed over.
    const Case cases[] = {
        {"", "", "Intro", ""},  // build index 0
        {"Intro", "", "Intro", ""},
        {"Broken", extra, "Extra", ""},  // a file named wins over a name
        {"", extra, "Extra", ""},        // a file need not be in the list
        {"Broken", "", "", "Broken.json: Canvas/Pause: Button.onClick[0]: no object at \"@GameController\""},
        {"Nowhere", "", "", "no scene \"Nowhere\" in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " " + c.sceneFile.string());
        // The options outlive the row, so both fields are set each time, even to empty.
        options.scene = c.scene;
        options.sceneFile = c.sceneFile;
        Engine engine(hostEngineOptions(options));
        startHostedEngine(engine, options);
        if (c.problem.empty()) {
            loadFirstScene(engine, options);
            EXPECT_EQ(engine.scenes().activeName(), c.loaded);
        } else {
            try {
                loadFirstScene(engine, options);
                // ADD_FAILURE records the failure without leaving the test, so later rows still
                // run.
                ADD_FAILURE() << "loaded " << engine.scenes().activeName();
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(HostTest, AnEmptySceneListHasNoStartSceneToLoad) {
    options.contentDirectory = scratch / "content";
    fs::create_directories(options.contentDirectory / "scenes");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the engine reads it.
    std::ofstream(options.contentDirectory / "scenes" / "index.json") << R"({ "scenes": [] })";
    Engine engine(hostEngineOptions(options));
    startHostedEngine(engine, options);
    try {
        loadFirstScene(engine, options);
        FAIL() << "loaded " << engine.scenes().activeName();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("index.json names no start scene"), std::string::npos) << e.what();
    }
}

// The preferences' complaint is written as the engine starts, before the log has a sink: it is
// printed first, then every line as it is written.
TEST_F(HostTest, TheLogIsPrintedFromItsFirstLine) {
    // An output stream does not create folders, and hostEngineOptions has not run yet.
    fs::create_directories(options.dataDirectory);
    std::ofstream(options.dataDirectory / "prefs.json") << "{ damaged";
    Engine engine(hostEngineOptions(options));
    ::testing::internal::CaptureStdout();
    startHostedEngine(engine, options);
    engine.log().write("a later line");
    // Capture ends before the checks, so that their own failure messages are not swallowed by it.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(engine.log().lines().size(), 2u);
    EXPECT_EQ(printed, engine.log().lines()[0] + "\na later line\n");
    EXPECT_NE(printed.find("prefs.json"), std::string::npos) << printed;
}

TEST_F(HostTest, TheDataFolderIsMadeOrItsProblemNamed) {
    // Neither deep nor data exists yet, so the parent has to be made as well.
    options.dataDirectory = scratch / "deep" / "data";
    EXPECT_EQ(hostEngineOptions(options).dataDirectory, options.dataDirectory);
    EXPECT_TRUE(fs::is_directory(options.dataDirectory));

    // A regular file in the middle of the path makes creation fail whatever the user's permissions
    // are.
    std::ofstream(scratch / "file") << "not a folder";
    options.dataDirectory = scratch / "file" / "data";
    try {
        hostEngineOptions(options);
        FAIL() << "made a folder inside a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot make the data directory \"" + options.dataDirectory.string()),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace lurk
