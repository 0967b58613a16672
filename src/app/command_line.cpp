/*
 * Turns words of the command line into checked values, refusing a bad one with a UsageError that
 * names the option.
 */
#include "app/command_line.h"

#include <iostream>
#include <sstream>

#include "platform/time.h"

namespace lurk {

std::string shortNumber(double value) {
    std::ostringstream text;
    // The stream's default format keeps six significant digits and drops trailing zeros.
    text << value;
    return text.str();
}

double frameTimeValue(const std::string& option, const std::string& word) {
    const double seconds = parseNumber<double>(option, word, "a frame time in seconds");
    // Both limits are themselves accepted: 0.001 passes and 0.0005 is refused. parseNumber has
    // already refused infinities and NaN, which would slip through these comparisons.
    if (seconds < kLeastFrameTime || seconds > Time{}.maximumFrameTime()) {
        throw UsageError(option + " expects a frame time from " + shortNumber(kLeastFrameTime) + " to " +
                         shortNumber(Time{}.maximumFrameTime()) + " seconds, got " + word);
    }
    return seconds;
}

const std::string& pathValue(const std::string& option, const std::string& word) {
    if (word.empty()) throw UsageError(option + " expects a file or directory name, got an empty one");
    return word;
}

bool contentDirectoryExists(const std::filesystem::path& directory) {
    if (std::filesystem::is_directory(directory)) return true;
    std::cerr << "lurk: no content directory \"" << directory.string()
              << "\" (run from the project root, or pass --content DIR)\n";
    return false;
}

}  // namespace lurk
