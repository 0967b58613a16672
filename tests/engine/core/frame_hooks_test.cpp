#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

using Lines = std::vector<std::string>;

// Notes its first frame, frame and late frame in the engine's log; during its frame it may act
// on others, as game code does.
class Actor : public Component {
public:
    std::string label;
    std::function<void()> duringFrame;

    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        note("frame");
        if (duringFrame) std::exchange(duringFrame, nullptr)();
    }
    void onLateFrame() override { note("late"); }

protected:
    void note(const char* hook) { log().write(label + " " + hook); }
};

// Has the frame hook through its base only.
class QuietActor : public Actor {};

// Has only the GUI hook.
class GuiOnly : public Component {
public:
    void onGui() override { log().write("gui"); }
};

// Known to no registry: the frame cannot tell which hooks it has, so it is given them all.
class Unregistered : public Component {
public:
    void onPhysicsTick() override { log().write("unregistered tick"); }
    void onFrame() override { log().write("unregistered frame"); }
};

class FrameHooksTest : public ::testing::Test {
protected:
    FrameHooksTest() {
        game.engine().registry().addPlain<Actor>("Actor");
        game.engine().registry().addPlain<QuietActor>("QuietActor");
        game.engine().registry().addPlain<GuiOnly>("GuiOnly");
    }
    Actor& actor(const std::string& label, Transform* parent = nullptr) {
        Actor& a = game.scene().createObject(label, parent).addComponent<Actor>();
        a.label = label;
        return a;
    }
    // The log of one frame.
    Lines frame() {
        game.log().clear();
        game.step();
        Lines lines = game.log().lines();
        game.log().clear();
        return lines;
    }
    TestEngine game;
};

// However components are switched off and on, each hook calls them in the order they were added.
TEST_F(FrameHooksTest, EachHookKeepsTheOrderComponentsWereAddedInThroughEverySwitch) {
    Actor& a = actor("A");
    Actor& b = actor("B");
    Actor& c = actor("C", &game.object("B").transform());
    EXPECT_EQ(frame(), (Lines{"A first", "B first", "C first", "A frame", "B frame", "C frame", "A late", "B late",
                              "C late"}));
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines frame;
    };
    const Step steps[] = {
        {"the first off", [&] { a.setEnabled(false); }, {"B frame", "C frame", "B late", "C late"}},
        {"the first on again", [&] { a.setEnabled(true); },
         {"A frame", "B frame", "C frame", "A late", "B late", "C late"}},
        {"a parent off and on again in one go",
         [&] {
             game.object("B").setActive(false);
             game.object("B").setActive(true);
         },
         {"A frame", "B frame", "C frame", "A late", "B late", "C late"}},
        {"the parent's component destroyed, one added",
         [&] {
             b.destroy();
             actor("D");
         },
         {"D first", "A frame", "C frame", "D frame", "A late", "C late", "D late"}},
        {"after the destroyed one has gone", [] {}, {"A frame", "C frame", "D frame", "A late", "C late", "D late"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(frame(), s.frame);
    }
    EXPECT_TRUE(c.isRunning());
}

// What a hook does to others during its pass is seen as a pass over every component would see it:
// one switched off or destroyed later in the order is not called, one switched on again later in
// the order is, one switched on earlier in the order waits for the next hook, a new one waits for
// its first frame.
TEST_F(FrameHooksTest, SwitchesDuringAPassTakeEffectAsAPassOverEveryComponentWould) {
    Actor& early = actor("Early");
    Actor& acting = actor("Acting");
    Actor& off = actor("Off");
    Actor& back = actor("Back");
    Actor& doomed = actor("Doomed");
    frame();
    early.setEnabled(false);
    back.setEnabled(false);
    acting.duringFrame = [&] {
        off.setEnabled(false);
        back.setEnabled(true);
        early.setEnabled(true);
        doomed.object().destroy();
        actor("New");
    };
    EXPECT_EQ(frame(), (Lines{"Acting frame", "Back frame", "Early late", "Acting late", "Back late"}));
    EXPECT_EQ(frame(), (Lines{"New first", "Early frame", "Acting frame", "Back frame", "New frame", "Early late",
                              "Acting late", "Back late", "New late"}));
}

TEST_F(FrameHooksTest, AComponentGetsTheHooksItsTypeHasEvenThroughABaseOrWithNoRegisteredType) {
    game.scene().createObject("Gui").addComponent<GuiOnly>();
    game.scene().createObject("Quiet").addComponent<QuietActor>().label = "quiet";
    game.scene().createObject("Stranger").addComponent<Unregistered>();
    frame();
    EXPECT_EQ(frame(), (Lines{"unregistered tick", "quiet frame", "unregistered frame", "quiet late", "gui"}));
}

}  // namespace
}  // namespace lurk
