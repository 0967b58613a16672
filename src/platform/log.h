#pragma once
// The debug log: plain lines, no levels. Tests read lines(); the executable prints them.

#include <functional>
#include <string>
#include <vector>

namespace lurk {

class Log {
public:
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    void clear() { lines_.clear(); }
    // Called with every line as it is written (the executable prints them).
    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace lurk
