/*
 * Feeds made-up pointer events straight to an on-screen stick and reads back what it publishes:
 * two named axes on the engine's input and the knob's position. The deflection is the pointer's
 * offset from the base's centre divided by the base's full size, cut to length 1. The axes live as
 * long as the component is enabled, so the later tests switch its object off and on, or rename the
 * axes in the scene text.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "player/JoystickControll.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// A 200 x 200 base at the centre of a 1280 x 720 screen, pivot in the middle, knob as its child.
constexpr const char* kJoystickScene = R"({
  "objects": [
    { "name": "Stick",
      "components": [
        { "type": "RectTransform", "sizeDelta": [200, 200] },
        { "type": "Image" },
        { "type": "JoystickControll" } ],
      "children": [
        { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" } ] } ] }
  ]
})";

class JoystickControllTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kJoystickScene);
        game.step(1);
    }
    JoystickControll& stick() { return game.component<JoystickControll>("Stick"); }
    Input& input() { return game.engine().input(); }
    vec2 knob() { return game.component<RectTransform>("Stick/Knob").anchoredPosition; }
    // Takes an offset from the base's centre and adds the middle of the 1280 x 720 screen, so
    // at(100, 0) is the screen point (740, 360). Positive y is up.
    static PointerEvent at(float x, float y) { return PointerEvent{{640.0f + x, 360.0f + y}}; }

    TestEngine game;
};

TEST_F(JoystickControllTest, DragPublishesTheDeflectionOnBothAxesAndMovesTheKnob) {
    EXPECT_TRUE(stick().joystickBorder);
    EXPECT_TRUE(stick().joystickCircle);

    stick().OnPointerDown(at(100, 0));  // at the base's right edge
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 0.0f);
    EXPECT_EQ(knob(), vec2(50, 0));  // half way to the edge

    // -40 / 200 is -0.2 and 60 / 200 is 0.3: the drag replaces the earlier value and does not add
    // to it.
    stick().OnDrag(at(-40, 60));
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), -0.2f);
    EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 0.3f);
}

TEST_F(JoystickControllTest, AFarDragGivesAUnitVectorInItsDirection) {
    // The raw deflection would be (15, 20), of length 25; dividing by that length leaves (0.6,
    // 0.8).
    stick().OnDrag(at(3000, 4000));
    const vec2 value{input().getAxis("Horizontal"), input().getAxis("Vertical")};
    EXPECT_NEAR(glm::length(value), 1.0f, 1e-6f);
    EXPECT_NEAR(value.x, 0.6f, 1e-6f);
    EXPECT_NEAR(value.y, 0.8f, 1e-6f);
    EXPECT_NEAR(glm::length(stick().inputVector), 1.0f, 1e-6f);
}

TEST_F(JoystickControllTest, ReleaseGivesExactlyZeroOnBothAxesInTheSameEvent) {
    stick().OnDrag(at(70, -90));
    // The release comes at the dragged point, which as a drag would give 0.35 and -0.45, so the
    // zeros can't come from the pointer's position.
    stick().OnPointerUp(at(70, -90));
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input().getAxis("Vertical"), 0.0f);
    EXPECT_EQ(knob(), vec2(0, 0));
}

TEST_F(JoystickControllTest, DisablingRemovesTheAxesAndEnablingRegistersNewOnes) {
    stick().OnDrag(at(100, 100));
    // Holding this pointer keeps the old axis allocated, so the new one can't reuse its address
    // and the comparison below is a real test of identity.
    const std::shared_ptr<VirtualAxis> first = stick().m_HorizontalVirtualAxis;

    game.object("Stick").setActive(false);
    EXPECT_FALSE(input().hasVirtualAxis("Horizontal"));
    EXPECT_FALSE(input().hasVirtualAxis("Vertical"));
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f);

    game.object("Stick").setActive(true);
    EXPECT_TRUE(input().hasVirtualAxis("Horizontal"));
    EXPECT_TRUE(input().hasVirtualAxis("Vertical"));
    EXPECT_NE(stick().m_HorizontalVirtualAxis, first);
    EXPECT_EQ(input().getAxis("Horizontal"), 0.0f);  // a fresh axis
    stick().OnDrag(at(-100, 0));
    EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), -0.5f);
}

TEST_F(JoystickControllTest, PublishesUnderTheNamesItIsGiven) {
    TestEngine other;
    std::string scene = kJoystickScene;
    // The 31 characters are the component's text and the space after it. If the scene's spelling
    // changes, find gives npos and replace throws std::out_of_range.
    scene.replace(scene.find("{ \"type\": \"JoystickControll\" }"), 31,
                  R"({ "type": "JoystickControll", "horizontalAxisName": "LookX", "verticalAxisName": "LookY" })");
    other.loadText(scene);
    other.step(1);
    other.component<JoystickControll>("Stick").OnDrag(at(0, -100));
    EXPECT_FLOAT_EQ(other.engine().input().getAxis("LookY"), -0.5f);
    EXPECT_FALSE(other.engine().input().hasVirtualAxis("Vertical"));
}

}  // namespace
}  // namespace lurk
