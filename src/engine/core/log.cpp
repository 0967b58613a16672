// The debug log (platform/log.h).

#include "platform/log.h"

#include <cstdio>

#include <algorithm>

namespace lurk {

void Log::write(const std::string& line) {
    lines_.push(line);
    if (sink_) {
        sink_(line);
    }
}

bool Log::contains(const std::string& line) const {
    return std::ranges::find(lines(), line) != lines().end();
}

void Log::trace(const std::string& channel, double seconds, const std::string& what) {
    if (!tracing(channel)) return;
    char stamp[32];
    // Right-aligns the time so that lines match up: 12.5 seconds gives "  12.50 ", seven
    // characters and a space. A longer number widens the column, and snprintf keeps it within the
    // buffer.
    std::snprintf(stamp, sizeof stamp, "%7.2f ", seconds);
    write(stamp + channel + ": " + what);
}

}  // namespace lurk
