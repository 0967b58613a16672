/*
 * Turns the "navigation" object of a scene's settings into a NavigationSettings and counts what
 * its sizes come to in grid cells. Reading starts from the defaults and checks each key alone
 * against a table of ranges, gathering problems instead of stopping at the first. Only if every
 * key passed are height and radius held against Recast's cell limits, because those depend on two
 * settings at once. Whatever was gathered is thrown together at the end.
 */
#include "engine/navigation/navigation_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/content_problems.h"

namespace lurk {

namespace {

// Recast keeps a span's headroom in 8 bits and erodes by a radius of at most 127 cells.
constexpr int kMostHeightCells = 255;
constexpr int kMostRadiusCells = 127;

// Ties a JSON key to the member it fills and the range it must lie in. Each end has its own
// inclusive flag: agentMaxClimb may be exactly 0, while cellSize, a divisor, may not. `expected`
// puts the range in words for messages, so the two must be changed together.
struct SettingRule {
    const char* name;
    float NavigationSettings::*value;
    double lowest;
    bool lowestAllowed;
    double highest;
    bool highestAllowed;
    const char* expected;
};

// Far beyond any level; keeps every size, and the cell counts made from it, well inside an int.
constexpr double kHuge = 1e6;

const SettingRule kRules[] = {
    {"agentRadius", &NavigationSettings::agentRadius, 0.0, false, kHuge, true, "a number above 0 and at most 1000000"},
    {"agentHeight", &NavigationSettings::agentHeight, 0.0, false, kHuge, true, "a number above 0 and at most 1000000"},
    {"agentMaxSlope", &NavigationSettings::agentMaxSlope, 0.0, true, 90.0, false, "degrees from 0 to below 90"},
    {"agentMaxClimb", &NavigationSettings::agentMaxClimb, 0.0, true, kHuge, true, "a number from 0 to 1000000"},
    {"cellSize", &NavigationSettings::cellSize, 0.0, false, kHuge, true, "a number above 0 and at most 1000000"},
    {"cellHeight", &NavigationSettings::cellHeight, 0.0, false, kHuge, true, "a number above 0 and at most 1000000"},
};

// NaN fails both comparisons and is refused. The test is made on the double, before narrowing, so
// 1e300 is turned away rather than converted to a float that cannot hold it.
bool withinRule(double v, const SettingRule& rule) {
    const bool aboveLow = rule.lowestAllowed ? v >= rule.lowest : v > rule.lowest;
    const bool belowHigh = rule.highestAllowed ? v <= rule.highest : v < rule.highest;
    return aboveLow && belowHigh;
}

constexpr const char* kAvoidanceQuality = "avoidanceQuality";
const std::pair<const char*, AvoidanceQuality> kAvoidanceQualities[] = {
    {"none", AvoidanceQuality::None},
    {"low", AvoidanceQuality::Low},
    {"medium", AvoidanceQuality::Medium},
    {"high", AvoidanceQuality::High},
};
constexpr const char* kAvoidanceQualityExpected = "one of \"none\", \"low\", \"medium\", \"high\"";

// The match is exact, case included: "High" gives nullopt, as does a value that is not a string.
// The type is tested first because get_ref throws on a mismatch.
std::optional<AvoidanceQuality> avoidanceQualityNamed(const nlohmann::json& value) {
    if (value.is_string()) {
        for (const auto& [name, quality] : kAvoidanceQualities) {
            if (value.get_ref<const std::string&>() == name) {
                return quality;
            }
        }
    }
    return std::nullopt;
}

std::string settingNames() {
    std::string names;
    for (const SettingRule& rule : kRules) {
        names += names.empty() ? "" : ", ";
        names += rule.name;
    }
    return names + ", " + kAvoidanceQuality;
}

// to_chars writes the shortest text that reads back as the same float, so a message shows 0.3 and
// not 0.300000.
std::string number(float v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

}  // namespace

// The clamp is done in double, before the cast, because casting a double beyond int's range is
// undefined. A size of 1e6 over a cell of 1e-6 is about 1e12 cells and comes out as kMostCells.
int cellCount(double cells) { return static_cast<int>(std::clamp(cells, 0.0, static_cast<double>(kMostCells))); }

// Radius and height round up so the agent never gets less room than asked; climb rounds down so it
// never steps higher. With cellHeight 0.25, a height of 1.8 is 7.2 cells and becomes 8, and a
// climb of 0.6 is 2.4 and becomes 2.
NavigationCells navigationCells(const NavigationSettings& s) {
    return {cellCount(std::ceil(static_cast<double>(s.agentRadius) / s.cellSize)),
            cellCount(std::ceil(static_cast<double>(s.agentHeight) / s.cellHeight)),
            cellCount(std::floor(static_cast<double>(s.agentMaxClimb) / s.cellHeight))};
}

std::string navigationSettingProblem(const std::string& fileLabel, const std::string& setting,
                                     const std::string& message) {
    return contentProblemLine(fileLabel, kSceneItself, placeIn("settings.navigation", setting), message);
}

NavigationSettings readNavigationSettings(const nlohmann::json& sceneSettings, const std::string& fileLabel) {
    NavigationSettings settings;
    if (!sceneSettings.is_object() || !sceneSettings.contains("navigation")) {
        return settings;
    }
    const nlohmann::json& navigation = sceneSettings["navigation"];
    ContentProblems problems(fileLabel, kSceneItself, "settings.navigation");
    if (!navigation.is_object()) {
        problems.expected("", "an object", navigation);
        // Always throws here, since a problem was just added; the loop below can count on an
        // object.
        problems.throwIfAny();
    }
    for (const auto& [key, value] : navigation.items()) {
        if (key == kAvoidanceQuality) {
            if (const auto quality = avoidanceQualityNamed(value)) {
                settings.avoidanceQuality = *quality;
            } else {
                problems.expected(key, kAvoidanceQualityExpected, value);
            }
            continue;
        }
        const SettingRule* rule = nullptr;
        for (const SettingRule& r : kRules) {
            if (key == r.name) {
                rule = &r;
            }
        }
        if (!rule) {
            // An unknown key is an error, so a misspelt setting cannot quietly leave its default
            // in force.
            problems.add(key, "not a navigation setting (expected one of " + settingNames() + ")");
            continue;
        }
        if (!value.is_number() || !withinRule(value.get<double>(), *rule)) {
            problems.expected(key, rule->expected, value);
            continue;
        }
        settings.*(rule->value) = value.get<float>();
    }
    // A refused value leaves its default in `settings`, so counting cells after a problem could
    // blame a number the scene never gave.
    if (problems.empty()) {
        // Sizes that are fine alone but too many cells of the grid for Recast to hold.
        const NavigationCells cells = navigationCells(settings);
        // For example, a height of 64 with cellHeight 0.25 is 256 cells, one too many.
        if (cells.agentHeight > kMostHeightCells) {
            problems.add("agentHeight", number(settings.agentHeight) + " is " + std::to_string(cells.agentHeight) +
                                            " cells of cellHeight " + number(settings.cellHeight) + "; at most " +
                                            std::to_string(kMostHeightCells) + " (raise cellHeight)");
        }
        if (cells.agentRadius > kMostRadiusCells) {
            problems.add("agentRadius", number(settings.agentRadius) + " is " + std::to_string(cells.agentRadius) +
                                            " cells of cellSize " + number(settings.cellSize) + "; at most " +
                                            std::to_string(kMostRadiusCells) + " (raise cellSize)");
        }
    }
    problems.throwIfAny();
    return settings;
}

}  // namespace lurk
