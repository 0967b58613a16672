#pragma once
// How many times the program has called operator new. Linked only into the benchmarks that
// show a steady frame allocates nothing (bench/CMakeLists.txt): it replaces the global
// operator new of the whole program to count.

#include <cstddef>

namespace lurk {

size_t allocationCount();

}  // namespace lurk
