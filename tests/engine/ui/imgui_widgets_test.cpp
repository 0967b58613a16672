/*
 * Checks what drawWidgets adds to an ImGui draw list for a scene's buttons and images, and how
 * focus and touch change it. The fixture runs a scene in a test engine beside an ImGui context.
 * Its draw() renders the widgets into a fresh list and measures only the vertices of one colour,
 * so a test picks out a widget or the focus outline by its colour. Scene positions count from the
 * bottom left and drawn ones from the top left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "engine/ui/imgui_fonts.h"
#include "engine/ui/imgui_widgets.h"
#include "engine/ui/script_from_next_frame.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Two grey buttons, "Play" above "Quit", and a green on-screen button under a TouchOnly, on a
// 1280 x 720 screen.
constexpr const char* kScreen = R"({ "objects": [
  { "name": "Play", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 50] },
      { "type": "Image", "color": [0.5, 0.5, 0.5, 1] }, { "type": "Button" } ] },
  { "name": "Quit", "components": [
      { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 50] },
      { "type": "Image", "color": [0.5, 0.5, 0.5, 1] }, { "type": "Button" } ] },
  { "name": "Controls", "components": [ { "type": "TouchOnly" } ],
    "children": [ { "name": "Crouch", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0] },
        { "type": "Image", "color": [0, 1, 0, 1] } ] } ] } ] })";

// The sides start inside out so that the first matching vertex sets them; vertices tells an empty
// box from a measured one.
struct Box {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    int vertices = 0;
};

// Draws the scene's widgets with ImGui's own atlas (no GL needed) and measures what was placed.
class ImGuiWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        // Created after the context, whose font atlas it works with. The callback drops the text
        // it is handed.
        fonts = std::make_unique<ImGuiFonts>([](const std::string&) {});
        game.loadText(kScreen);
        game.step(1);
    }
    void TearDown() override {
        // Must go before the context: as a member it would otherwise be destroyed only after
        // TearDown, with the context already gone.
        fonts.reset();
        ImGui::DestroyContext();
    }
    // Where the vertices of one colour were drawn.
    Box draw(const SceneObject* focused, ImU32 colour) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(-10000, -10000), ImVec2(10000, 10000));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        // 720 is the screen height used to turn y over: Play spans 435..485 from the bottom, which
        // becomes 235..285 from the top.
        drawWidgets(list, *fonts, game.scene(), game.engine().input(), focused, 720.0f);
        Box box;
        for (const ImDrawVert& v : list.VtxBuffer) {
            // Exact match of the packed colour, so the expected colours must round to the same
            // bytes as the drawn ones.
            if (v.col != colour) continue;
            ++box.vertices;
            box.minX = std::min(box.minX, v.pos.x), box.maxX = std::max(box.maxX, v.pos.x);
            box.minY = std::min(box.minY, v.pos.y), box.maxY = std::max(box.maxY, v.pos.y);
        }
        return box;
    }
    std::unique_ptr<ImGuiFonts> fonts;
    TestEngine game;
};

TEST_F(ImGuiWidgetsTest, TheFocusedButtonIsLitAndOutlinedAndOnlyIt) {
    const ImU32 plain = ImGui::ColorConvertFloat4ToU32(ImVec4(0.5f, 0.5f, 0.5f, 1.0f));
    // A focused button is drawn a quarter brighter: 0.5 x 1.25 = 0.625.
    const ImU32 lit = ImGui::ColorConvertFloat4ToU32(ImVec4(0.625f, 0.625f, 0.625f, 1.0f));
    const ImU32 outline = ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 0.85f, 0.55f, 0.95f));
    // A plain filled rectangle has four vertices, so 8 means both buttons and nothing else in this
    // grey.
    EXPECT_EQ(draw(nullptr, plain).vertices, 8);
    EXPECT_EQ(draw(nullptr, lit).vertices + draw(nullptr, outline).vertices, 0);

    // In ImGui's top-left space Play sits at 540..740 x 235..285 and Quit at 540..740 x 435..485.
    const SceneObject* play = &game.object("Play");
    const Box shown = draw(play, lit);
    EXPECT_EQ(shown.vertices, 4);
    EXPECT_FLOAT_EQ(shown.minY, 235.0f);
    // The topmost plain vertex is now Quit's; with Play still plain this would be 235.
    EXPECT_FLOAT_EQ(draw(play, plain).minY, 435.0f) << "Quit stays plain";
    const Box ring = draw(play, outline);
    // Needed before the thinness checks below, which an empty box would pass: its minX is huge and
    // its maxY hugely negative.
    ASSERT_GT(ring.vertices, 0);
    EXPECT_LT(ring.minX, 540.0f);
    EXPECT_GT(ring.maxX, 740.0f);
    EXPECT_LT(ring.minY, 235.0f);
    EXPECT_GT(ring.maxY, 285.0f);
    EXPECT_GT(ring.minX, 530.0f) << "a thin outline just outside it";
    EXPECT_LT(ring.maxY, 295.0f);
}

TEST_F(ImGuiWidgetsTest, TouchOnlyWidgetsAreDrawnOnlyOnceAFingerIsSeen) {
    const ImU32 green = IM_COL32(0, 255, 0, 255);
    EXPECT_EQ(draw(nullptr, green).vertices, 0);
    // The finger lands clear of the widgets, so merely being seen is what counts. It is up again
    // before the drawing, which shows that the touch state outlasts the touch.
    scriptFromNextFrame(game, "+0 finger 0 down 900 300\n+0.02 finger 0 up");
    game.step(3);
    const Box crouch = draw(nullptr, green);
    ASSERT_GT(crouch.vertices, 0);
    // Crouch gives no sizeDelta, so the 100 x 100 measured here is the default size.
    EXPECT_FLOAT_EQ(crouch.minX, 0.0f);  // the bottom left corner, 100 square
    EXPECT_FLOAT_EQ(crouch.maxY, 720.0f);
    EXPECT_FLOAT_EQ(crouch.maxX, 100.0f);
    const ImU32 outline = ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 0.85f, 0.55f, 0.95f));
    EXPECT_EQ(draw(&game.object("Play"), outline).vertices, 0) << "on a touch screen the focus is not drawn";
}

}  // namespace
}  // namespace lurk
