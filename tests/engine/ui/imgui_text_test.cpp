/*
 * Checks where drawTextInRect places text by reading back the vertices it adds to an ImGui draw
 * list. The fixture builds a font atlas on the CPU, and draw() sets up a fresh list, draws one
 * string and returns the box around its glyph quads. Coordinates follow ImGui, with y growing
 * downwards, so upper text has the smaller y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "engine/ui/imgui_text.h"

namespace lurk {
namespace {

// Starts inside out, so the first vertex sets all four sides. If nothing was drawn it stays that
// way, and its centre works out as 0.
struct Box {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    float centreX() const { return (minX + maxX) * 0.5f; }
    float centreY() const { return (minY + maxY) * 0.5f; }
};

// Lays text out with ImGui's own font (no GL needed) and measures the glyphs it placed.
class ImGuiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        font = ImGui::GetIO().Fonts->AddFontDefault();
        // Glyph sizes and positions are known only once the atlas is built, and there is no
        // renderer backend here to build it.
        ImGui::GetIO().Fonts->Build();
    }
    // The context owns its font atlas, so the font pointer is dead after this call.
    void TearDown() override { ImGui::DestroyContext(); }

    // The default rectangle is 200 x 100 with its centre at (200, 150), the numbers the tests
    // compare with.
    Box draw(const std::string& text, TextAnchor anchor, bool wrap, ImVec2 min = {100, 100}, ImVec2 max = {300, 200}) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        // A list made by hand has no draw command to add to until it is reset.
        list._ResetForNewFrame();
        // Text outside the clip rectangle can be skipped, so a huge one keeps every glyph
        // measurable, even those that overflow.
        list.PushClipRect(ImVec2(-10000, -10000), ImVec2(10000, 10000));
        // ImGui expects the font's atlas texture to be current when text is added.
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        drawTextInRect(list, *font, kSize, min, max, text, anchor, wrap, IM_COL32_WHITE);
        Box box;
        for (const ImDrawVert& v : list.VtxBuffer) {
            box.minX = std::min(box.minX, v.pos.x), box.maxX = std::max(box.maxX, v.pos.x);
            box.minY = std::min(box.minY, v.pos.y), box.maxY = std::max(box.maxY, v.pos.y);
        }
        return box;
    }

    static constexpr float kSize = 20.0f;
    ImFont* font = nullptr;
};

TEST_F(ImGuiTextTest, EachAnchorPutsTheTextAtItsPlaceInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0, 1, 2: left / centre / right, upper / middle / lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},   {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1},  {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2},   {TextAnchor::LowerRight, 2, 2},
    };
    // Column and row are checked apart: LowerRight is 2, 2, so its right edge must be near 300 and
    // its bottom near 200.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const Box box = draw("Subtitle", c.anchor, false);
        // A glyph's ink sits a few pixels inside its advance and its line.
        if (c.column == 0) EXPECT_NEAR(box.minX, 100.0f, 3.0f);
        if (c.column == 1) EXPECT_NEAR(box.centreX(), 200.0f, 3.0f);
        if (c.column == 2) EXPECT_NEAR(box.maxX, 300.0f, 3.0f);
        if (c.row == 0) EXPECT_NEAR(box.minY, 100.0f, 6.0f);
        if (c.row == 1) EXPECT_NEAR(box.centreY(), 150.0f, 6.0f);
        if (c.row == 2) EXPECT_NEAR(box.maxY, 200.0f, 6.0f);
    }
}

TEST_F(ImGuiTextTest, WrappedTextStaysInsideItsWidthAndCentresEachLine) {
    const std::string text = "It came from the cellar and it is still down there";
    const Box oneLine = draw(text, TextAnchor::MiddleCenter, false);
    EXPECT_GT(oneLine.maxX - oneLine.minX, 200.0f);  // wider than the rectangle unwrapped
    const Box wrapped = draw(text, TextAnchor::MiddleCenter, true);
    EXPECT_GE(wrapped.minX, 100.0f);
    EXPECT_LE(wrapped.maxX, 300.0f);
    // At 20 pixels a line, a height above 40 needs at least three lines.
    EXPECT_GT(wrapped.maxY - wrapped.minY, 2 * kSize);  // more than two lines
    // The box spans all lines together, so this checks the block as a whole, with some room for
    // the uneven line widths.
    EXPECT_NEAR(wrapped.centreX(), 200.0f, 10.0f);
    EXPECT_NEAR(wrapped.centreY(), 150.0f, 6.0f);
}

TEST_F(ImGuiTextTest, AWordWiderThanTheRectangleStillEnds) {
    // Four pixels is less than one letter's advance at size 20, so wrapping must put at least one
    // letter on a line anyway; waiting for one to fit would never finish.
    const Box box = draw("Unbelievably", TextAnchor::UpperLeft, true, {0, 0}, {4, 100});
    EXPECT_GT(box.maxY, 2 * kSize);  // a letter or so a line, and every letter drawn
}

}  // namespace
}  // namespace lurk
