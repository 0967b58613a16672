// The debug log (platform/log.h).

#include "platform/log.h"

#include <algorithm>

namespace lurk {

void Log::write(const std::string& line) {
    lines_.push_back(line);
    if (sink_) {
        sink_(line);
    }
}

bool Log::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace lurk
