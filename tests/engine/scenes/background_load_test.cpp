#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "platform/scenes.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A content folder made once for the suite: a small start scene, a scene big enough that reading
// and parsing it take many frames' worth of time, and scenes that fail at each step.
std::filesystem::path generatedContent() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("lurk-background-load-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        writeFile(dir / "scenes" / "index.json",
                  R"({ "scenes": ["Start", "Big", "Other", "NotJson", "BadField", "Missing"] })");
        writeFile(dir / "scenes" / "Start.json", R"({ "objects": [ { "name": "InStart" } ] })");
        writeFile(dir / "scenes" / "Other.json", R"({ "objects": [ { "name": "InOther" } ] })");
        std::string big = R"({ "objects": [ { "name": "InBig" })";
        for (int i = 0; i < 6000; ++i) {
            big += ", { \"name\": \"Crate" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) +
                   ", 0, 1], \"components\": [ { \"type\": \"Text\", \"text\": \"crate\" } ] }";
        }
        writeFile(dir / "scenes" / "Big.json", big + " ] }");
        writeFile(dir / "scenes" / "NotJson.json", R"({ "objects": [ { "name": )");
        writeFile(dir / "scenes" / "BadField.json", R"({ "objects": [ { "name": "Oops", "layer": 40 } ] })");
        return dir;
    }();
    return root;
}

class BackgroundLoadTest : public ::testing::Test {
protected:
    BackgroundLoadTest() : game(generatedContent()) {}
    void SetUp() override { game.engine().loadScene("Start"); }
    Scenes& scenes() { return game.engine().scenes(); }
    bool has(const char* name) { return game.scene().find(name) != nullptr; }

    // Steps frames until the load reaches `progress` or ends, noting each new progress value and
    // checking that the scene holding `oldObject` runs on until the load is done.
    std::vector<float> stepUntil(const SceneLoad& load, float progress, const char* oldObject = "InStart") {
        std::vector<float> seen;
        for (int i = 0; i < 100000 && !load.isDone() && load.progress() < progress; ++i) {
            game.step(1);
            if (seen.empty() || seen.back() != load.progress()) seen.push_back(load.progress());
            EXPECT_TRUE(load.isDone() || has(oldObject)) << "switched before it was done";
        }
        return seen;
    }

    TestEngine game;
};

TEST_F(BackgroundLoadTest, ProgressRisesOverFramesAndTheSwitchWaitsForActivation) {
    auto load = scenes().loadInBackground("Big");
    load->allowActivation = false;
    EXPECT_EQ(stepUntil(*load, 0.9f), (std::vector<float>{0.1f, 0.5f, 0.7f, 0.9f}));

    game.step(3);  // ready, held: the old scene runs on at 0.9
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(has("InStart"));

    load->allowActivation = true;
    EXPECT_TRUE(has("InStart"));  // only at the frame's end
    game.step(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(has("InBig"));
    EXPECT_TRUE(has("Crate5999"));
    EXPECT_EQ(scenes().activeName(), "Big");
}

TEST_F(BackgroundLoadTest, AFailureAtAnyStepIsLoggedAndTheOldSceneRunsOn) {
    const std::pair<const char*, std::string> cases[] = {
        {"NotJson", "NotJson.json: not valid JSON (at byte 26)"},
        {"BadField", "BadField.json: Oops: layer: expected a layer from 0 to 31, got 40"},
        {"Missing", (generatedContent() / "scenes" / "Missing.json").string() + ": cannot be read"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        auto load = scenes().loadInBackground(name);
        stepUntil(*load, 1.0f);
        EXPECT_TRUE(load->isDone());
        EXPECT_TRUE(load->failed());
        EXPECT_LT(load->progress(), 0.9f);
        EXPECT_TRUE(has("InStart"));
        ASSERT_FALSE(game.log().lines().empty());
        EXPECT_EQ(game.log().lines().back(), message);
    }
    game.step(1);  // the old scene goes on running frames
    EXPECT_EQ(scenes().activeName(), "Start");
}

// A later request waits for the load in progress to switch; it does not cancel it.
TEST_F(BackgroundLoadTest, ALoadAskedForDuringAnotherWaitsForItToSwitch) {
    auto big = scenes().loadInBackground("Big");
    big->allowActivation = false;
    game.step(1);
    auto other = scenes().loadInBackground("Other");
    stepUntil(*big, 0.9f);
    game.step(2);
    EXPECT_FLOAT_EQ(other->progress(), 0.0f);
    EXPECT_TRUE(has("InStart"));

    big->allowActivation = true;
    game.step(1);
    EXPECT_TRUE(big->isDone());
    EXPECT_TRUE(has("InBig"));
    EXPECT_FALSE(other->isDone());
    stepUntil(*other, 1.0f, "InBig");
    EXPECT_TRUE(other->isDone());
    EXPECT_TRUE(has("InOther"));
}

// Deterministic runs wait for the read, so a load takes the same frames on any machine.
TEST(BackgroundLoadDeterministic, WaitingForTheReadFixesTheFrameOfTheSwitch) {
    EngineOptions options;
    options.contentRoot = generatedContent();
    options.waitForSceneReads = true;
    Engine engine(options);
    engine.loadScene("Start");
    auto load = engine.scenes().loadInBackground("Big");
    std::vector<float> seen;
    for (int frame = 0; frame < 3; ++frame) {
        engine.step(0.02);
        seen.push_back(load->progress());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.7f, 1.0f}));
    EXPECT_EQ(engine.scenes().activeName(), "Big");
}

// A load still on the worker when the engine closes is waited for, not left touching freed memory.
TEST(BackgroundLoadShutdown, AnEngineClosedMidLoadWaitsForItsWorker) {
    std::shared_ptr<SceneLoad> load;
    {
        TestEngine game(generatedContent());
        load = game.engine().scenes().loadInBackground("Big");
        game.step(1);
        EXPECT_FLOAT_EQ(load->progress(), 0.1f);
    }
    EXPECT_FALSE(load->isDone());
}

}  // namespace
}  // namespace lurk
