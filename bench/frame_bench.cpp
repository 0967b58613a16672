// The cost of one frame (Engine::step) for a scene of many objects whose components do almost
// nothing: what the frame loop itself costs per component, and that a steady frame allocates
// nothing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "allocation_count.h"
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

    if (!stepSteadyFramesWithoutAllocating(state, engine, kFrameSeconds)) return;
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

// The same frame with no objects: what a frame costs before any component.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    engine.step(kFrameSeconds);
    const size_t allocationsBefore = allocationCount();
    for (auto _ : state) {
        engine.step(kFrameSeconds);
    }
    if (const size_t allocations = allocationCount() - allocationsBefore; allocations != 0) {
        state.SkipWithError((std::to_string(allocations) + " allocations in the steady frames").c_str());
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
