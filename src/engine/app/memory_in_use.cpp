#include "engine/app/memory_in_use.h"

#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define LURK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LURK_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef LURK_ADDRESS_SANITIZER
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's runtime has the call but installs no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace lurk {

MemoryInUse memoryInUse() {
#ifdef LURK_ADDRESS_SANITIZER
    return {__sanitizer_get_current_allocated_bytes(), "allocated"};
#else
    // statm: the program's size, then its resident pages.
    size_t pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)), "resident"};
#endif
}

}  // namespace lurk
