// Unloading a scene of many root objects: what replacing a big scene costs before the next one
// can come in.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_engine.h"

namespace lurk {
namespace {

constexpr int kRoots = 10'000;

class Idle : public Component {};

void BM_UnloadSceneOfRoots(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    engine.registry().addPlain<Idle>("Idle");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kRoots; ++i) {
            engine.scene().createObject("Root" + std::to_string(i)).addComponent<Idle>();
        }
        state.ResumeTiming();
        engine.loadSceneText("{}", "Empty.json");
    }
    if (engine.scene().objectCount() != 0) {
        state.SkipWithError("objects outlived their scene");
    }
}
BENCHMARK(BM_UnloadSceneOfRoots)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
