#include <gtest/gtest.h>

#include <string>

#include "platform/content_error.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "support/test_engine.h"

namespace lurk {
namespace {

// Counts its frames and notes in its engine's log when its sequence ends.
class Beacon : public Component {
public:
    static void describe(Describe<Beacon>& d) { d.field("label", &Beacon::label); }
    std::string label;
    int frames = 0;
    void onFirstFrame() override { start(Blink()); }
    void onFrame() override { ++frames; }

private:
    Sequence Blink() {
        co_await seconds(0.1);
        log().write(label + " blinked");
    }
};

constexpr const char* kScene = R"({"objects": [{"name": "Beacon", "components": [{"type": "Beacon", "label": "%"}]}]})";

std::string sceneLabelled(const std::string& label) {
    std::string text = kScene;
    text.replace(text.find('%'), 1, label);
    return text;
}

TEST(EngineIsolationTest, TwoEnginesSideBySideShareNoState) {
    TestEngine a;
    TestEngine b;
    a.engine().registry().add<Beacon>("Beacon");
    EXPECT_THROW(b.loadText(sceneLabelled("b")), ContentError) << "b's registry never heard of Beacon";
    b.engine().registry().add<Beacon>("Beacon");
    a.loadText(sceneLabelled("a"));
    b.loadText(sceneLabelled("b"));

    a.engine().time().setTimeScale(0.5f);
    a.step(10);  // a's sequence is due 0.1 s of its own half-speed time after its first frame
    b.step(6);  // b's is due at frame 6: started in the first frame, 0.12 s
    EXPECT_EQ(a.log().lines(), std::vector<std::string>{});
    EXPECT_EQ(b.log().lines(), std::vector<std::string>{"b blinked"});
    a.step(10);
    EXPECT_EQ(a.log().lines(), std::vector<std::string>{"a blinked"});
    EXPECT_EQ(b.log().lines(), std::vector<std::string>{"b blinked"});

    EXPECT_EQ(a.component<Beacon>("Beacon").frames, 20);
    EXPECT_EQ(b.component<Beacon>("Beacon").frames, 6);
    EXPECT_EQ(a.engine().time().frameCount(), 20u);
    EXPECT_EQ(b.engine().time().frameCount(), 6u);
    EXPECT_FLOAT_EQ(b.engine().time().timeScale(), 1.0f);

    const Ref<SceneObject> inB = &b.object("Beacon");
    a.object("Beacon").destroy();
    a.step();
    EXPECT_TRUE(inB);
    EXPECT_EQ(b.scene().objectCount(), 1u);

    // Same seed, separate generators: drawing from one leaves the other where it was.
    for (int i = 0; i < 10; ++i) {
        a.engine().random().value();
    }
    Random fresh(b.engine().options().seed);
    EXPECT_EQ(b.engine().random().range(0, 1000000), fresh.range(0, 1000000));
}

}  // namespace
}  // namespace lurk

namespace lurk {
namespace {

TEST(EngineStageHookTest, AHookRunsAtItsStageForAsLongAsItsHandleLives) {
    TestEngine game;
    std::string heard;
    Engine::StageHook audio = game.engine().addStageHook(FrameStage::Audio, [&](float) { heard += 'a'; });
    {
        const Engine::StageHook render = game.engine().addStageHook(FrameStage::Render, [&](float) { heard += 'r'; });
        game.step(2);
    }
    game.step(1);
    audio.reset();
    game.step(1);
    EXPECT_EQ(heard, "arara");  // audio before render in a frame; each hook gone with its handle
}

}  // namespace
}  // namespace lurk
