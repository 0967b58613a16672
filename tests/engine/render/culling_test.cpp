#include <gtest/gtest.h>

#include "engine/render/gl_fixture.h"

namespace lurk {
namespace {

using CullingTest = GlFixture;

// The camera 3 m before the origin sees 30 degrees to each side: at z = 0 its left edge is at
// x = -1.73. A mesh the camera cannot see costs no draw; one that reaches into the view by any
// part is drawn, and shows.
TEST_F(CullingTest, AMeshOutsideTheViewIsNotDrawnAndOneReachingIntoItIs) {
    struct Case {
        const char* what;
        const char* placement;
        const char* kind;
        bool drawn;
        int redColumn;  // a column at mid-height where the mesh shows, or -1
    };
    const Case cases[] = {
        {"in front", R"("position": [0, 0, 0])", "box", true, 32},
        {"behind the camera", R"("position": [0, 0, -6])", "box", false, -1},
        {"its right face just inside the left edge", R"("position": [-2.15, 0, 0])", "box", true, 0},
        {"just past the left edge", R"("position": [-2.9, 0, 0])", "box", false, -1},
        {"past the far clip", R"("position": [0, 0, 250])", "box", false, -1},
        {"a floor centred out of view, reaching into it", R"("position": [-6, -1, 2])", "plane", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(camera() + ", " + mesh("Thing", kUnlitRed, c.placement, c.kind));
        const auto picture = draw();
        const RenderStats& stats = renderer_->stats();
        EXPECT_EQ(stats.itemsDrawn, c.drawn ? 1 : 0);
        EXPECT_EQ(stats.itemsCulled, c.drawn ? 0 : 1);
        if (c.redColumn >= 0) {
            EXPECT_TRUE(near(at(picture, c.redColumn, kSize / 2), {255, 0, 0}));
        }
        if (!c.drawn) {
            EXPECT_TRUE(near(centre(picture), {0, 0, 255}));
        }
    }
}

// Each camera culls against its own view: the item camera's object out of the main view is
// still drawn by the camera that sees it.
TEST_F(CullingTest, EachCameraCullsForItself) {
    load(camera(R"("cullingMask": 1)", "Main") + ", " +
         camera(R"("depth": 1, "clearFlags": "depth", "cullingMask": 3)", "Side", R"("position": [20, 0, -3])") + ", " +
         mesh("AtTheSide", kUnlitRed, R"("position": [20, 0, 0], "layer": 1)") + ", " + mesh("Ahead", kUnlitRed));
    draw();
    // Main draws Ahead; Side draws AtTheSide and culls Ahead, 20 m to its left.
    EXPECT_EQ(renderer_->stats().itemsDrawn, 2);
    EXPECT_EQ(renderer_->stats().itemsCulled, 1);
}

}  // namespace
}  // namespace lurk
