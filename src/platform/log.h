#pragma once
// The debug log: plain lines, no levels. Tests read lines(); the executable prints them.

#include <functional>
#include <string>
#include <vector>

#include "platform/recent_history.h"

namespace lurk {

class Log {
public:
    void write(const std::string& line);
    // The latest lines, oldest first: at least the last kKeptLines (the sink sees every one).
    static constexpr size_t kKeptLines = 1024;
    const std::vector<std::string>& lines() const { return lines_.entries(); }
    bool contains(const std::string& line) const;
    void clear() { lines_.clear(); }
    // Named traces ("enemy") that components write to only when asked for (lurk run --trace).
    void enableTrace(const std::string& channel) { traces_.push_back(channel); }
    bool tracing(const std::string& channel) const {
        for (const std::string& t : traces_) {
            if (t == channel) return true;
        }
        return false;
    }

    // Writes "  12.34 channel: what" when the channel is traced.
    void trace(const std::string& channel, double seconds, const std::string& what);

    // Called with every line as it is written (the executable prints them).
    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

private:
    RecentHistory<std::string> lines_{kKeptLines};
    std::function<void(const std::string&)> sink_;
    std::vector<std::string> traces_;
};

}  // namespace lurk
