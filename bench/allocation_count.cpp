/*
 * Replaces the global operator new and delete so that allocations made through new, on whatever
 * thread, raise one shared counter; direct malloc calls do not. The benchmark helper reads that
 * counter before and after its timed loop, and the difference decides whether the run stands.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/engine.h"

namespace {
// Relaxed order is enough throughout: the number orders no other memory.
std::atomic<size_t> allocations{0};

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhaustion here, so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // Rounding example: 40 bytes at alignment 32 give (40 + 31) / 32 * 32 = 64.
    const auto a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace lurk {
size_t allocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace lurk

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
// Both malloc and aligned_alloc memory goes back through free, so every delete form can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace lurk {

bool stepSteadyFramesWithoutAllocating(benchmark::State& state, Engine& engine, double frameSeconds) {
    const size_t before = allocationCount();
    for (auto _ : state) {
        engine.step(frameSeconds);
    }
    // Taken before the error text is built, whose own strings may allocate.
    const size_t allocated = allocationCount() - before;
    if (allocated == 0) return true;
    state.SkipWithError((std::to_string(allocated) + " allocations in the steady frames").c_str());
    return false;
}

}  // namespace lurk
