/*
 * Drives coroutine sequences through an engine stepped by hand and checks the frame on which they
 * resume, end or are dropped. The Sequencer component writes notes stamped with the current frame
 * number around its waits; a test starts sequences on it, steps the engine and compares the notes
 * with an expected list. The notes belong to the test, not the component, so they can still be
 * read once the component has been destroyed. A step is 0.02 s, which makes a wait of 0.1 s five
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

enum class WaitKind { Scaled, Real, NextFrame, Child };

// Sequences that note "what @frame" on a list the test owns as they go.
class Sequencer : public Component {
public:
    // Not owned. note() dereferences it unchecked, so it must be set before a sequence starts;
    // loadClock does that.
    std::vector<std::string>* notes = nullptr;

    Sequence wait(std::string name, double t) {
        note(name + " start");
        co_await seconds(t);
        note(name + " end");
    }
    Sequence waitReal(std::string name, double t) {
        note(name + " start");
        co_await realSeconds(t);
        note(name + " end");
    }
    Sequence everyFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await nextFrame();
            note("frame");
        }
    }
    Sequence parent(double childWait) {
        note("parent start");
        // start() runs the child at once, up to its first wait; awaiting the handle then holds the
        // parent until the child is over.
        co_await start(child(childWait));
        note("parent resumed");
    }
    Sequence child(double t) {
        note("child start");
        if (t > 0) {
            co_await seconds(t);
        }
        note("child end");
    }
    // Ends itself by `how` while running, then goes on to a wait of `kind`.
    Sequence endItself(std::function<void(Sequencer&)> how, WaitKind kind) {
        note("start");
        how(*this);
        note("after the switch");
        // A wait of 0.05 s is up on the third frame (0.06 s), well inside the ten frames the test
        // steps, so one that survived would show as a "resumed" note.
        switch (kind) {
            case WaitKind::Scaled: co_await seconds(0.05); break;
            case WaitKind::Real: co_await realSeconds(0.05); break;
            case WaitKind::NextFrame: co_await nextFrame(); break;
            case WaitKind::Child: co_await start(child(0.05)); break;
        }
        note("resumed");
    }

private:
    void note(const std::string& what) { notes->push_back(what + " @" + std::to_string(time().frameCount())); }
};

using Lines = std::vector<std::string>;

// A scene of one object, Clock, with a Sequencer noting on `notes`.
Sequencer& loadClock(TestEngine& engine, Lines& notes) {
    engine.engine().registry().addPlain<Sequencer>("Sequencer");
    engine.loadText(R"({"objects": [{"name": "Clock", "components": [{"type": "Sequencer"}]}]})");
    Sequencer& clock = engine.component<Sequencer>("Clock");
    clock.notes = &notes;
    return clock;
}

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() : clock(loadClock(game, notes)) {}
    // The notes made since the last call.
    Lines taken() { return std::exchange(notes, {}); }
    TestEngine game;
    Lines notes;
    // Must stay declared below game and notes: members are initialised in declaration order, and
    // loadClock uses both to produce this reference.
    Sequencer& clock;
};

TEST_F(SequenceTest, StartRunsAtOnceUpToTheFirstWait) {
    const SequenceHandle handle = clock.start(clock.wait("a", 0.1));
    EXPECT_EQ(taken(), Lines{"a start @0"});
    EXPECT_FALSE(handle.isOver());
    // Four frames make 0.08 s, short of 0.1 s; the fifth reaches it.
    game.step(4);
    EXPECT_EQ(taken(), Lines{});
    game.step();
    EXPECT_EQ(taken(), Lines{"a end @5"});
    EXPECT_TRUE(handle.isOver());
    EXPECT_EQ(clock.runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
    clock.start(clock.wait("scaled", 0.1));
    clock.start(clock.waitReal("real", 0.1));
    taken();
    // The scaled clock gains nothing over these 50 frames, so the scaled wait still needs its full
    // five frames afterwards and ends at 50 + 5 = 55.
    game.engine().time().setTimeScale(0.0f);
    game.step(50);
    EXPECT_EQ(taken(), Lines{"real end @5"});
    game.engine().time().setTimeScale(1.0f);
    game.step(5);
    EXPECT_EQ(taken(), Lines{"scaled end @55"});
}

TEST_F(SequenceTest, NextFrameResumesOnEachFollowingFrame) {
    clock.start(clock.everyFrame(3));
    game.step(5);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Frames 4 and 5 add nothing because the loop has finished.
    EXPECT_EQ(taken(), (Lines{"frame @1", "frame @2", "frame @3"}));
}

TEST_F(SequenceTest, AwaitingAChildResumesInTheFrameTheChildEnds) {
    clock.start(clock.parent(0.1));
    EXPECT_EQ(taken(), (Lines{"parent start @0", "child start @0"}));
    game.step(10);
    EXPECT_EQ(taken(), (Lines{"child end @5", "parent resumed @5"}));

    clock.start(clock.parent(0.0));  // a child that never waits: the parent runs straight on
    EXPECT_EQ(taken(), (Lines{"parent start @10", "child start @10", "child end @10", "parent resumed @10"}));
}

TEST_F(SequenceTest, StopByNameAndStopAll) {
    clock.start("Blink", clock.wait("blink1", 0.1));
    clock.start("Blink", clock.wait("blink2", 0.1));
    clock.start("Hum", clock.wait("hum", 0.1));
    clock.start(clock.wait("unnamed", 0.1));
    taken();
    clock.stop("Blink");
    // Names may be shared, and stopping one ends both "Blink" sequences; "Hum" and the unnamed one
    // remain.
    EXPECT_EQ(clock.runningSequenceCount(), 2u);
    game.step(5);
    EXPECT_EQ(taken(), (Lines{"hum end @5", "unnamed end @5"}));

    clock.start("Hum", clock.wait("hum", 0.1));
    const SequenceHandle later = clock.start(clock.wait("unnamed", 0.1));
    taken();
    clock.stopAll();
    EXPECT_TRUE(later.isOver());
    EXPECT_EQ(clock.runningSequenceCount(), 0u);
    game.step(10);
    EXPECT_EQ(taken(), Lines{});
}

TEST_F(SequenceTest, SwitchingTheObjectOffEndsItsSequencesForGood) {
    clock.start(clock.wait("a", 0.1));
    game.step(2);
    game.object("Clock").setActive(false);
    // Being active again must not bring the sequence back. The ten steps below run well past frame
    // 5, where its wait would have ended.
    game.object("Clock").setActive(true);
    EXPECT_EQ(clock.runningSequenceCount(), 0u);
    game.step(10);
    EXPECT_EQ(taken(), Lines{"a start @0"});

    game.object("Clock").setActive(false);
    // Calling wait() only builds the Sequence; start() is what first runs its body, so a refused
    // start leaves no "b start" note.
    const SequenceHandle refused = clock.start(clock.wait("b", 0.1));
    EXPECT_TRUE(refused.isOver());
    EXPECT_EQ(taken(), Lines{}) << "its body never ran";
    EXPECT_TRUE(game.log().contains("Sequence (unnamed) not started: Clock is not active"));
}

TEST_F(SequenceTest, ADisabledComponentsSequencesRunOn) {
    clock.start(clock.wait("a", 0.1));
    clock.setEnabled(false);
    game.step(5);
    EXPECT_EQ(taken(), (Lines{"a start @0", "a end @5"}));
}

TEST_F(SequenceTest, ADestroyedComponentNeverResumes) {
    const std::function<void(TestEngine&)> destroyers[] = {
        [](TestEngine& g) { g.component<Sequencer>("Clock").destroy(); },
        [](TestEngine& g) { g.object("Clock").destroy(); },
    };
    for (const auto& destroy : destroyers) {
        TestEngine engine;
        Lines lines;
        Sequencer& c = loadClock(engine, lines);
        c.start(c.wait("a", 0.1));
        c.start(c.everyFrame(100));
        engine.step(3);
        // Drops the notes of the first three frames, so anything found later was written after the
        // destruction. From then on c may dangle, so only the list is read.
        lines.clear();
        destroy(engine);
        engine.step(10);
        EXPECT_EQ(lines, Lines{}) << "nothing once it was destroyed";
    }
}

TEST_F(SequenceTest, ASequenceThatEndsItselfWhileRunningNeverResumes) {
    const struct {
        const char* what;
        std::function<void(Sequencer&)> how;
    } ends[] = {
        {"switches its object off", [](Sequencer& s) { s.object().setActive(false); }},
        {"stops all of its component's", [](Sequencer& s) { s.stopAll(); }},
        {"stops itself by name", [](Sequencer& s) { s.stop("Self"); }},
    };
    const struct {
        const char* what;
        WaitKind kind;
    } waits[] = {{"seconds", WaitKind::Scaled},
                 {"real seconds", WaitKind::Real},
                 {"the next frame", WaitKind::NextFrame},
                 {"a child", WaitKind::Child}};
    for (const auto& end : ends) {
        for (const auto& [waitName, kind] : waits) {
            SCOPED_TRACE(::testing::Message() << end.what << ", then waits for " << waitName);
            TestEngine engine;
            Lines lines;
            Sequencer& c = loadClock(engine, lines);
            // The name has to match the one that the third way of ending stops.
            c.start("Self", c.endItself(end.how, kind));
            engine.step(10);
            // Matters for the case that switched the object off: switching it on again must not
            // revive the wait.
            engine.object("Clock").setActive(true);
            engine.step(10);
            ASSERT_GE(lines.size(), 2u);
            // Only the first two notes are compared exactly: an ended body still runs on to its
            // next co_await, and the child case may add notes of its own.
            EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"start @0", "after the switch @0"}));
            for (const std::string& line : lines) {
                // With position 0, rfind can match only at the start of the line.
                EXPECT_EQ(line.rfind("resumed", 0), std::string::npos) << line;
            }
            EXPECT_EQ(c.runningSequenceCount(), 0u);
        }
    }
}

TEST_F(SequenceTest, AThreeSecondWaitEndsOnExactlyThe150thFrameAfterItStarted) {
    for (const int startFrame : {0, 1, 7, 333, 4999}) {
        SCOPED_TRACE(startFrame);
        TestEngine engine;
        Lines lines;
        Sequencer& c = loadClock(engine, lines);
        engine.step(startFrame);
        const SequenceHandle wait = c.start(c.wait("wait", 3.0));
        // With start frame 7, the wait is still running after frame 156 and over on 157. The later
        // starts would show a frame gained or lost to rounding as the clock grows.
        engine.step(149);
        EXPECT_FALSE(wait.isOver());
        engine.step();
        EXPECT_TRUE(wait.isOver());
        EXPECT_EQ(lines.back(), "wait end @" + std::to_string(startFrame + 150));
    }
}

}  // namespace
}  // namespace lurk
