#pragma once
// How much memory the process holds now, measured so that growth means something: under
// AddressSanitizer the resident size grows by itself (freed blocks wait in its quarantine, its
// caches fill), so there it is the allocator's count of live bytes; elsewhere the resident set.

#include <cstddef>

namespace lurk {

struct MemoryInUse {
    size_t bytes = 0;
    const char* measure = "";  // "allocated" or "resident"
};

MemoryInUse memoryInUse();

}  // namespace lurk
