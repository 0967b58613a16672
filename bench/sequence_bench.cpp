// Timed sequences in the frame: the frame in which many waits end together, and the frames
// spent waiting before that.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_engine.h"

namespace lurk {
namespace {

constexpr int kWaiters = 10'000;

class Waiter : public Component {
public:
    Sequence wait(double secondsToWait) {
        co_await seconds(secondsToWait);
        ++resumed;
    }
    int resumed = 0;
};

std::vector<Waiter*> addWaiters(Engine& engine) {
    engine.registry().addPlain<Waiter>("Waiter");
    std::vector<Waiter*> waiters;
    waiters.reserve(kWaiters);
    for (int i = 0; i < kWaiters; ++i) {
        SceneObject& object = engine.scene().createObject("Waiter" + std::to_string(i));
        waiters.push_back(&object.addComponent<Waiter>());
    }
    return waiters;
}

// Every component starts `co_await seconds(1)` at the same moment; the measured frame is the
// one that resumes them all.
void BM_ResumeTimedWaitsInOneFrame(benchmark::State& state) {
    // A power of two, so four frames reach the deadline exactly: the first three resume nothing,
    // the fourth resumes every sequence. The fixed step is the same length, so each frame makes
    // one physics tick as a frame of frame_bench does; the difference is the cost of the resumes.
    constexpr double kFrameSeconds = 0.25;
    Engine engine(benchEngineOptions());
    engine.time().setFixedStep(static_cast<float>(kFrameSeconds));
    const std::vector<Waiter*> waiters = addWaiters(engine);
    engine.step(kFrameSeconds);  // first frames, off the clock

    for (auto _ : state) {
        for (Waiter* waiter : waiters) {
            waiter->start(waiter->wait(1.0));
        }
        engine.run(3, kFrameSeconds);
        if (engine.sequences().waitingCount() != kWaiters) {
            state.SkipWithError("sequences resumed before their second was up");
            return;
        }
        const auto begin = std::chrono::steady_clock::now();
        engine.step(kFrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }

    const int expected = static_cast<int>(state.iterations());
    for (const Waiter* waiter : waiters) {
        if (waiter->resumed != expected) {
            state.SkipWithError("a sequence did not resume in the measured frame");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWaiters);
}
BENCHMARK(BM_ResumeTimedWaitsInOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The same components in the frames before: every sequence waits and none is due yet. Compared
// with frame_bench, this is what pending waits cost each frame.
void BM_FrameWithPendingTimedWaits(benchmark::State& state) {
    constexpr double kFrameSeconds = 0.02;  // one fixed physics step per frame
    Engine engine(benchEngineOptions());
    const std::vector<Waiter*> waiters = addWaiters(engine);
    for (Waiter* waiter : waiters) {
        waiter->start(waiter->wait(1e9));
    }
    engine.step(kFrameSeconds);

    for (auto _ : state) {
        engine.step(kFrameSeconds);
    }

    if (engine.sequences().waitingCount() != kWaiters) {
        state.SkipWithError("a sequence stopped waiting");
    }
}
BENCHMARK(BM_FrameWithPendingTimedWaits)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
