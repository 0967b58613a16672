#pragma once
// What the commands share in reading their command line.

#include <charconv>
#include <filesystem>
#include <cmath>
#include <string>
#include <type_traits>

#include "app/usage.h"

namespace lurk {

// The whole word as a number; from_chars, unlike strtod, ignores the locale. Throws UsageError
// naming the option and saying what it expects.
template <class Number>
Number parseNumber(const std::string& option, const std::string& word, const char* what) {
    Number value{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    bool ok = !word.empty() && error == std::errc{} && stop == end;
    if constexpr (std::is_floating_point_v<Number>) {
        ok = ok && std::isfinite(value);
    }
    if (!ok) {
        throw UsageError(option + " expects " + what + ", got \"" + word + "\"");
    }
    return value;
}

// A number as a person writes it: 0.333, not 0.333000.
std::string shortNumber(double value);

// The shortest fixed frame time: a thousand frames to a second of play.
inline constexpr double kLeastFrameTime = 0.001;

// A fixed frame time (--dt) from kLeastFrameTime to the engine's longest frame. The engine cuts
// a longer frame short, so game time would lag the run's clock; a shorter frame than the least
// would make a second of play a run of hours.
double frameTimeValue(const std::string& option, const std::string& word);

// A file or directory named on the command line. An empty name would read as "not given" and
// quietly mean the default (the home data directory for --data-dir), so it is refused.
const std::string& pathValue(const std::string& option, const std::string& word);

// True when the content directory is there; otherwise a line on stderr says where to run from.
bool contentDirectoryExists(const std::filesystem::path& directory);

}  // namespace lurk
