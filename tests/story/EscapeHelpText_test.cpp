#include <gtest/gtest.h>

#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

std::string helpScene(int waitTime, int waitTimeOld) {
    return R"({ "objects": [
      { "name": "Help", "components": [ { "type": "EscapeHelpText", "textHelp": "@Hint", "startText": "@Start",
          "textObject": "@Controls", "waitTime": )" +
           std::to_string(waitTime) + R"(, "waitTimeOld": )" + std::to_string(waitTimeOld) + R"( } ] },
      { "name": "Hint", "active": false }, { "name": "Start", "active": false }, { "name": "Controls", "active": false }
    ] })";
}

// Frames of 0.02 s; "Help" is held through scripted input.
class EscapeHelpTextTest : public ::testing::Test {
protected:
    void load(int waitTime, int waitTimeOld, const std::string& script = "") {
        game.loadText(helpScene(waitTime, waitTimeOld));
        game.script(script);
    }
    bool shown(const char* name) { return game.object(name).activeSelf(); }

    TestEngine game;
};

TEST_F(EscapeHelpTextTest, TheStartTextsShowFromTheFirstFrameForWaitTimeOld) {
    load(1, 3);
    game.step(1);
    EXPECT_TRUE(shown("Hint"));
    EXPECT_TRUE(shown("Start"));
    EXPECT_FALSE(shown("Controls"));
    game.runFor(2.98);
    EXPECT_TRUE(shown("Start"));
    game.step(1);
    EXPECT_FALSE(shown("Hint"));
    EXPECT_FALSE(shown("Start"));
}

TEST_F(EscapeHelpTextTest, TheHelpTextShowsWhileHeldAndForWaitTimeAfterAShortPress) {
    load(1, 3, "0.10 hold Help\n2.50 release Help\n5.00 hold Help\n5.10 release Help\n");
    game.runFor(0.1);  // the first held frame
    EXPECT_TRUE(shown("Controls"));
    // Held past its wait: the waits of earlier held frames end and must not hide it.
    for (int frame = 0; frame < 119; ++frame) {
        game.step(1);
        ASSERT_TRUE(shown("Controls")) << "frame " << frame;
    }
    game.step(1);  // the frame of the release
    EXPECT_FALSE(shown("Controls"));

    game.runFor(2.5);  // a short press at 5.0: shown for the wait of its first frame
    EXPECT_TRUE(shown("Controls"));
    game.runFor(0.98);
    EXPECT_TRUE(shown("Controls"));
    game.step(1);
    EXPECT_FALSE(shown("Controls"));
}

TEST_F(EscapeHelpTextTest, ZeroWaitsShowTheTextsForOneFrame) {
    load(0, 0, "0.10 press Help\n");
    game.step(1);
    EXPECT_TRUE(shown("Start"));
    game.step(1);
    EXPECT_FALSE(shown("Start"));
    EXPECT_FALSE(shown("Hint"));

    game.runFor(0.06);  // to the frame of the press at 0.1
    EXPECT_TRUE(shown("Controls"));
    game.step(1);
    EXPECT_FALSE(shown("Controls"));
}

}  // namespace
}  // namespace lurk
