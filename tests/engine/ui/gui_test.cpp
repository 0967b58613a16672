// The immediate-mode GUI pass: what a component draws is kept for the frame, and a button is
// clicked only by a press and a release both inside it.

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/gui.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Draws one button each pass and counts its clicks.
class ClickCounter : public Component {
public:
    void onGui() override {
        gui().label({0, 0, 50, 20}, "score");
        if (gui().button(kRect, "Go")) ++clicks;
    }
    static constexpr GuiRect kRect{100, 100, 80, 40};  // top left origin
    int clicks = 0;
};

class GuiPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        test.engine().app().setScreenSize({400, 300});
        test.loadText(R"({ "objects": [ { "name": "Menu" } ] })");
        counter = &test.object("Menu").addComponent<ClickCounter>();
        test.step();
    }
    // Pointer lines take the bottom-left origin: y = 300 - top.
    TestEngine test;
    ClickCounter* counter = nullptr;
};

TEST_F(GuiPassTest, KeepsThisPassCommandsInOrderWithTheScreenSize) {
    test.step();
    const auto& commands = test.engine().gui().commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, GuiCommand::Kind::Label);
    EXPECT_EQ(commands[0].text, "score");
    EXPECT_EQ(commands[1].kind, GuiCommand::Kind::Button);
    EXPECT_EQ(commands[1].rect, ClickCounter::kRect);
    EXPECT_EQ(test.engine().gui().screenWidth(), 400.0f);
    EXPECT_EQ(test.engine().gui().screenHeight(), 300.0f);
}

TEST(GuiPass, ClicksOnlyWhenPressAndReleaseAreBothInside) {
    struct Case {
        const char* name;
        const char* script;
        int clicks;
    };
    // The button spans x 100..180 and, bottom-left origin, y 160..200.
    const Case cases[] = {
        {"press and release inside", "0 pointer down 120 180\n0.1 pointer up\n", 1},
        {"press outside, release inside", "0 pointer down 10 10\n0.06 pointer move 120 180\n0.1 pointer up\n", 0},
        {"press inside, release outside", "0 pointer down 120 180\n0.06 pointer move 10 10\n0.1 pointer up\n", 0},
        {"held, not released", "0 pointer down 120 180\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine fresh;
        fresh.engine().app().setScreenSize({400, 300});
        fresh.loadText(R"({ "objects": [ { "name": "Menu" } ] })");
        auto& counter = fresh.object("Menu").addComponent<ClickCounter>();
        fresh.script(c.script);
        fresh.runFor(0.3);
        EXPECT_EQ(counter.clicks, c.clicks);
    }
}

TEST_F(GuiPassTest, APressedButtonIsDrawnPressedAndHovered) {
    test.script("0 pointer down 120 180\n");
    test.step(2);
    const GuiCommand& button = test.engine().gui().commands()[1];
    EXPECT_TRUE(button.hovered);
    EXPECT_TRUE(button.pressed);
    EXPECT_EQ(counter->clicks, 0);
}

}  // namespace
}  // namespace lurk
