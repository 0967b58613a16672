#pragma once
// The executable's usage text, its exit statuses, and the error for a bad command line.

#include <stdexcept>
#include <string>

namespace lurk {

inline constexpr int kExitOk = 0;
// Bad content, an unreadable input script or data directory, or nothing to start.
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// A command line the executable cannot follow; main prints it and exits kExitUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string usageText();

}  // namespace lurk
