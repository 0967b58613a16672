/*
 * Builds a RenderSettings from the "render" object of a scene's settings, starting from the
 * defaults and overwriting only what the JSON gives. Each section goes through readSection, which
 * hands its keys one by one to a lambda; the lambda stores the value, or returns false for a key
 * it does not know. Bad values and unknown keys collect in one ContentProblems while reading goes
 * on, so a single run can report them all.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/content_problems.h"

namespace lurk {

namespace {

constexpr double kDensest = 100.0;    // fog that hides everything past a few centimetres
constexpr double kBrightest = 1000.0;  // colours may be brighter than 1, not without bound

// Both bounds are allowed: with a highest of 100, 100 passes and 100.5 does not. The type test
// comes first because get<double>() throws on a string.
bool isNumberWithin(const nlohmann::json& j, double lowest, double highest) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && v >= lowest && v <= highest;
}

void readColor(const nlohmann::json& j, vec3& out, const std::string& setting, ContentProblems& problems) {
    const bool ok = j.is_array() && j.size() == 3 &&
                    std::all_of(j.begin(), j.end(), [](const nlohmann::json& c) { return isNumberWithin(c, 0.0, kBrightest); });
    // `out` is written only once all three numbers have passed, so a rejected colour leaves the
    // default in place.
    if (!ok) return problems.expected(setting, "[red, green, blue], each a number from 0 to 1000", j);
    out = vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Calls `read` for each key of an object section, or names the keys it does not know.
void readSection(const nlohmann::json& section, const std::string& setting, const char* keys,
                 const std::function<bool(const std::string&, const nlohmann::json&)>& read,
                 ContentProblems& problems) {
    if (!section.is_object()) return problems.expected(setting, "an object", section);
    for (const auto& [key, value] : section.items()) {
        // False means only that the key is unknown. A reader that finds a bad value reports it
        // itself and still returns true, so one setting is not reported twice.
        if (!read(key, value)) {
            problems.add(placeIn(setting, key), std::string("unknown setting (expected ") + keys + ")");
        }
    }
}

}  // namespace

RenderSettings readRenderSettings(const nlohmann::json& sceneSettings, const std::string& fileLabel) {
    RenderSettings settings;
    // No "render" key gives the defaults without complaint; a "render" that is there but is not an
    // object is reported by readSection.
    if (!sceneSettings.is_object() || !sceneSettings.contains("render")) return settings;
    ContentProblems problems(fileLabel, kSceneItself, "settings.render");
    readSection(sceneSettings["render"], "", "ambientLight or fog", [&](const std::string& key, const nlohmann::json& value) {
        if (key == "ambientLight") {
            readColor(value, settings.ambientLight, key, problems);
        } else if (key == "fog") {
            readSection(value, "fog", "enabled, color or density", [&](const std::string& fogKey, const nlohmann::json& v) {
                const std::string place = "fog." + fogKey;
                if (fogKey == "enabled") {
                    if (v.is_boolean()) {
                        settings.fog.enabled = v.get<bool>();
                    } else {
                        problems.expected(place, "true or false", v);
                    }
                } else if (fogKey == "color") {
                    readColor(v, settings.fog.color, place, problems);
                } else if (fogKey == "density") {
                    if (isNumberWithin(v, 0.0, kDensest)) {
                        settings.fog.density = v.get<float>();
                    } else {
                        problems.expected(place, "a number from 0 to 100", v);
                    }
                } else {
                    // Leaves the inner lambda only. The outer one still returns true for "fog", so
                    // the problem is reported against the fog key alone.
                    return false;
                }
                return true;
            }, problems);
        } else {
            return false;
        }
        return true;
    }, problems);
    // Must come before the return: after a problem, settings mixes values that were read with
    // defaults standing where others were rejected.
    problems.throwIfAny();
    return settings;
}

}  // namespace lurk
