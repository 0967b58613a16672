// The animation stage at scale: a frame (Engine::step) of N objects that each play a looping
// one-second clip moving themselves up, by a clip player or by an animator with one state. Nothing
// else in the scene has a per-frame hook, so the frame is the stage and the frame loop around it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "bench_engine.h"
#include "platform/animation.h"
#include "platform/animator.h"

namespace lurk {
namespace {

constexpr double kFrameSeconds = 0.02;
constexpr const char* kBob =
    R"({"name": "Bob", "length": 1, "loop": true,
        "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})";

std::string sceneOf(int count, const std::string& component) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        text += (i ? "," : "") + std::string(R"({"name": "Bobber)") + std::to_string(i) +
                R"(", "components": [)" + component + "]}";
    }
    return text + "]}";
}

std::string playerScene(int count) {
    return sceneOf(count, std::string(R"({"type": "ClipPlayer", "playOnStart": "Bob", "clips": [)") + kBob + "]}");
}

std::string animatorScene(int count) {
    return sceneOf(count, std::string(R"({"type": "Animator", "controller": {"clips": [)") + kBob +
                              R"(], "layers": [{"states": [{"name": "Bob", "clip": "Bob"}]}]}})");
}

// Every object must have moved up by one frame's worth (wrapping at the top) in one more frame.
bool everyOneAdvanced(Engine& engine) {
    std::vector<float> before;
    for (SceneObject* root : engine.scene().roots()) before.push_back(root->transform().localPosition().y);
    engine.step(kFrameSeconds);
    for (size_t i = 0; i < before.size(); ++i) {
        const float moved = engine.scene().roots()[i]->transform().localPosition().y - before[i];
        if (std::abs(moved - kFrameSeconds) > 1e-3 && std::abs(moved + 1.0 - kFrameSeconds) > 1e-3) return false;
    }
    return !before.empty();
}

void measureFrames(benchmark::State& state, const std::string& scene) {
    Engine engine(benchEngineOptions());
    engine.loadSceneText(scene, "Bobbers.json");
    engine.step(kFrameSeconds);  // first frames: the clips start
    engine.step(kFrameSeconds);

    if (!stepSteadyFramesWithoutAllocating(state, engine, kFrameSeconds)) return;
    if (!everyOneAdvanced(engine)) {
        state.SkipWithError("an object did not move by its clip");
        return;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameOfLoopingClipPlayers(benchmark::State& state) {
    measureFrames(state, playerScene(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FrameOfLoopingClipPlayers)
    ->ArgName("players")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_FrameOfLoopingAnimators(benchmark::State& state) {
    measureFrames(state, animatorScene(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FrameOfLoopingAnimators)
    ->ArgName("animators")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
