// The cost of one frame (Engine::step) for a scene of many objects whose components do almost
// nothing: what the frame loop itself costs per component.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_engine.h"

namespace lurk {
namespace {

constexpr int kObjects = 10'000;
// One fixed physics step per frame, so every measured frame does the same work.
constexpr double kFrameSeconds = 0.02;

class FrameCounter : public Component {
public:
    void onFrame() override { ++frames; }
    int frames = 0;
};

void BM_FrameOfTrivialComponents(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    engine.registry().addPlain<FrameCounter>("FrameCounter");
    std::vector<FrameCounter*> counters;
    counters.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = engine.scene().createObject("Object" + std::to_string(i));
        counters.push_back(&object.addComponent<FrameCounter>());
    }
    engine.step(kFrameSeconds);  // first frames run here, off the clock

    for (auto _ : state) {
        engine.step(kFrameSeconds);
    }

    const int expected = static_cast<int>(state.iterations()) + 1;
    for (const FrameCounter* counter : counters) {
        if (counter->frames != expected) {
            state.SkipWithError("a component missed a frame");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameOfTrivialComponents)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
