#pragma once
// How many times the program has called operator new. Linked only into the benchmarks that
// show a steady frame allocates nothing (bench/CMakeLists.txt): it replaces the global
// operator new of the whole program to count.

#include <benchmark/benchmark.h>

#include <cstddef>

namespace lurk {

class Engine;

size_t allocationCount();

// Times one engine step of `frameSeconds` an iteration; false, with the benchmark stopped by an
// error, when any of those steady frames allocated.
bool stepSteadyFramesWithoutAllocating(benchmark::State& state, Engine& engine, double frameSeconds);

}  // namespace lurk
