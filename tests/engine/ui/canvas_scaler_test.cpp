/*
 * Checks that a menu laid out for 1280 x 720 shrinks or grows with the screen: rectangles, pointer
 * hits and font sizes must all follow the same scale. The fixture sets the screen size, loads the
 * menu and runs a frame; the tests then read screen rectangles or click through a pointer script.
 * The scale is the smaller of the width and height ratios, and anchors work on the screen size
 * divided by that scale.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/imgui_fonts.h"
#include "engine/ui/script_from_next_frame.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A menu made for 1280 x 720 under a CanvasScaler: a title near the top, a button above the
// middle and a box in the bottom right corner.
constexpr const char* kMenu = R"({ "objects": [
  { "name": "Canvas", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "CanvasScaler" } ],
    "children": [
      { "name": "Title", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0.8], "anchorMax": [0.5, 0.8], "sizeDelta": [600, 120] },
          { "type": "Text", "text": "Lurk", "fontSize": 72 } ] },
      { "name": "Play", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 60], "sizeDelta": [160, 40] },
          { "type": "AudioSource", "clip": { "name": "Play", "length": 0.1 } },
          { "type": "Button", "onClick": [ { "target": "@Canvas/Play", "call": "AudioSource.Play" } ] } ] },
      { "name": "Corner", "components": [
          { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 100] },
          { "type": "Image" } ] } ] } ] })";

class CanvasScalerTest : public ::testing::Test {
protected:
    void load(vec2 screen) {
        game.engine().app().setScreenSize(screen);
        game.loadText(kMenu);
        game.step(1);
    }
    ScreenRect rect(const std::string& path) { return game.component<RectTransform>(path).screenRect(); }
    // The press falls on the next frame and the release one 0.02 s frame later, so three steps
    // cover both. The coordinates are screen pixels from the bottom left.
    void click(float x, float y) {
        scriptFromNextFrame(game, "+0 pointer down " + std::to_string(x) + " " + std::to_string(y) + "\n+0.02 pointer up");
        game.step(3);
    }
    TestEngine game;
};

void expectRect(const ScreenRect& r, vec2 min, vec2 max) {
    EXPECT_FLOAT_EQ(r.min.x, min.x);
    EXPECT_FLOAT_EQ(r.min.y, min.y);
    EXPECT_FLOAT_EQ(r.max.x, max.x);
    EXPECT_FLOAT_EQ(r.max.y, max.y);
}

TEST_F(CanvasScalerTest, AtTheReferenceSizeTheLayoutIsAsWritten) {
    load({1280, 720});
    // Play is centred 60 above the middle: 640 ± 80 across and 360 + 60 ± 20 up.
    expectRect(rect("Canvas/Play"), {560, 400}, {720, 440});
    // With pivot and anchors at the bottom right, the box grows left and up from (1280, 0).
    expectRect(rect("Canvas/Corner"), {1080, 0}, {1280, 100});
    EXPECT_EQ(game.component<Text>("Canvas/Title").screenFontSize(), 72);
}

TEST_F(CanvasScalerTest, AtFourHundredByTwoHundredFiftyTheWholeMenuShowsSmaller) {
    load({400, 250});
    // s = min(400 / 1280, 250 / 720) = 0.3125: the canvas is 1280 x 800, the screen over 0.3125.
    EXPECT_FLOAT_EQ(game.component<RectTransform>("Canvas/Play").canvasScale(), 0.3125f);
    // The height has the larger ratio, 0.347, so the canvas gets taller than 720 and still fills
    // the screen.
    expectRect(rect("Canvas"), {0, 0}, {400, 250});
    // On the 1280 x 800 canvas Play spans 560..720 x 440..480, and times 0.3125 that is 175..225 x
    // 137.5..150.
    expectRect(rect("Canvas/Play"), {175, 137.5f}, {225, 150});
    // The anchor at 0.8 of 800 puts the title's centre at 640, so it spans 580..700, or
    // 181.25..218.75 on screen.
    expectRect(rect("Canvas/Title"), {106.25f, 181.25f}, {293.75f, 218.75f});
    expectRect(rect("Canvas/Corner"), {337.5f, 0}, {400, 31.25f});  // still in the corner
    EXPECT_EQ(game.component<Text>("Canvas/Title").screenFontSize(), 23) << "72 x 0.3125 = 22.5, snapped";
}

TEST_F(CanvasScalerTest, PressesHitTheScaledRectangles) {
    load({400, 250});
    // Unscaled, Play would sit at 120..280 x 165..205 on this screen.
    click(200, 190);
    EXPECT_FALSE(game.played("Play"));
    // Inside the scaled Play but below the unscaled one, so the two clicks together tell the
    // layouts apart.
    click(180, 140);
    EXPECT_TRUE(game.played("Play"));
}

TEST_F(CanvasScalerTest, ScaledFontSizesStayFewOverEveryWindowSizeAndNeverBelowOne) {
    load({1280, 720});
    Text& title = game.component<Text>("Canvas/Title");
    std::set<int> sizes;
    for (int width = 64; width <= 3840; ++width) {
        // At 16:9 both ratios equal width / 1280, so the scale runs from 0.05 to 3. No frame is
        // stepped: screenFontSize follows the new screen size at once.
        game.engine().app().setScreenSize({static_cast<float>(width), width * 9.0f / 16.0f});
        for (int fontSize : {14, 22, 40, 72}) {
            title.fontSize = fontSize;
            sizes.insert(title.screenFontSize());
        }
    }
    // The atlas holds kMaximumFaces faces, one of them the default.
    EXPECT_LT(sizes.size(), ImGuiFonts::kMaximumFaces) << "a window being resized would fill the font atlas";
    // The scale is 20 / 1280 = 0.015625, which would make size 14 about 0.22 pixels; the result
    // must stop at 1.
    game.engine().app().setScreenSize({20, 20});
    title.fontSize = 14;
    EXPECT_EQ(title.screenFontSize(), 1);
}

}  // namespace
}  // namespace lurk
