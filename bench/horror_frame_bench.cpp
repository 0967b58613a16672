// One frame of the fixture horror level, every component, physics and navigation included:
// the enemy patrolling and then chasing the player, the player walking.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench_engine.h"
#include "platform/input.h"
#include "register_game.h"

namespace lurk {
namespace {

std::string horrorLevel() {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
    std::ifstream in(root / "tests/scenes/enemy/HorrorLevel.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_FrameOfTheHorrorLevel(benchmark::State& state) {
    Engine engine(benchEngineOptions());
    registerGameTypes(engine.registry());
    engine.loadSceneText(horrorLevel(), "HorrorLevel.json");
    // The player walks towards the door and the enemy's room; the enemy patrols, then hunts.
    engine.input().setSource(ScriptedInput::parse("0 axis Vertical 1\n0 axis Mouse X 0.2\n"));
    engine.run(200, 0.02);  // past the intro
    for (auto _ : state) engine.step(0.02);
}
BENCHMARK(BM_FrameOfTheHorrorLevel)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

}  // namespace
}  // namespace lurk
