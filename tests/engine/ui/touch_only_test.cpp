#include <gtest/gtest.h>

#include <string>

#include "engine/ui/script_from_next_frame.h"
#include "platform/input.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// "Under", a button in the middle of a 1280 x 720 screen, and on top of it "Jump", a button of
// the same place under a TouchOnly. Each click plays a sound of the button's name.
constexpr const char* kScreen = R"({ "objects": [
  { "name": "Under", "components": [
      { "type": "RectTransform", "sizeDelta": [200, 200] },
      { "type": "AudioSource", "clip": { "name": "Under", "length": 0.1 } },
      { "type": "Button", "onClick": [ { "target": "@Under", "call": "AudioSource.Play" } ] } ] },
  { "name": "Controls", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "TouchOnly" } ],
    "children": [ { "name": "Jump", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 200] },
        { "type": "AudioSource", "clip": { "name": "Jump", "length": 0.1 } },
        { "type": "Button", "onClick": [ { "target": "@Controls/Jump", "call": "AudioSource.Play" } ] } ] } ] } ] })";

class TouchOnlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kScreen);
        game.step(1);
    }
    // `down` at the next frame and `up` (for a tap) a frame later; then two frames more.
    void play(const std::string& down, const std::string& up) {
        scriptFromNextFrame(game, "+0 " + down + (up.empty() ? "" : "\n+0.02 " + up));
        game.step(3);
    }
    std::string clicks() {
        std::string names;
        for (const PlayedSound& sound : game.engine().audio().played()) names += sound.clip + " ";
        return names;
    }
    TestEngine game;
};

TEST_F(TouchOnlyTest, TouchControlsTakePressesOnlyOnceAFingerIsSeenAndUntilMouseOrKeysComeBack) {
    struct Row {
        const char* down;
        const char* up;
        bool touchMode;
        const char* clicks;
    };
    const Row rows[] = {
        {"pointer down 640 360", "pointer up", false, "Under "},  // a desktop: the touch button is not there
        {"finger 0 down 640 360", "finger 0 up", true, "Under Jump "},
        {"pointer move 10 10", "", false, "Under Jump "},
        {"finger 3 down 10 10", "finger 3 up", true, "Under Jump "},
        {"press key:A", "", false, "Under Jump "},
        {"finger 0 down 640 360", "finger 0 up", true, "Under Jump Jump "},
        {"press pad:Start", "", false, "Under Jump Jump "},
        {"pointer down 640 360", "pointer up", false, "Under Jump Jump Under "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.down);
        play(row.down, row.up);
        EXPECT_EQ(game.engine().input().touchMode(), row.touchMode);
        EXPECT_EQ(clicks(), row.clicks);
    }
}

}  // namespace
}  // namespace lurk
