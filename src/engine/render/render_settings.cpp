/*
 * Turns the render section of a scene's settings into a RenderSettings, starting from the defaults
 * and overwriting each value that passes its check. readSection walks an object and hands each key
 * to a callback, which answers whether it knows the key; fog and shadows go through it again one
 * level down. Bad values are gathered in one ContentProblems while reading goes on. The throw
 * comes at the end, so a caller never gets settings of which some were rejected.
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
constexpr double kFarthestShadow = 1000.0;
// Powers of two the depth pictures may have: below 256 a shadow is a blur, above 2048 a light's
// picture costs more memory than the rest of a frame.
constexpr int kShadowResolutions[] = {256, 512, 1024, 2048};

// The type test comes first because get<double>() throws on a string or an object. Both ends of
// the range are allowed.
bool isNumberWithin(const nlohmann::json& j, double lowest, double highest) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && v >= lowest && v <= highest;
}

void readColor(const nlohmann::json& j, vec3& out, const std::string& setting, ContentProblems& problems) {
    // Exactly three numbers: [0.5, 0.5, 1] passes, [0.5, 0.5, 1, 1] with an alpha does not.
    const bool ok = j.is_array() && j.size() == 3 &&
                    std::all_of(j.begin(), j.end(), [](const nlohmann::json& c) { return isNumberWithin(c, 0.0, kBrightest); });
    // Returning here leaves `out` with the value it came with, the default.
    if (!ok) return problems.expected(setting, "[red, green, blue], each a number from 0 to 1000", j);
    out = vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

void readBool(const nlohmann::json& j, bool& out, const std::string& setting, ContentProblems& problems) {
    if (!j.is_boolean()) return problems.expected(setting, "true or false", j);
    out = j.get<bool>();
}

void readNumber(const nlohmann::json& j, float& out, double lowest, double highest, const char* expectation,
                const std::string& setting, ContentProblems& problems) {
    // The range is checked as a double, before the value is narrowed to float.
    if (!isNumberWithin(j, lowest, highest)) return problems.expected(setting, expectation, j);
    out = j.get<float>();
}

// Calls `read` for each key of an object section, or names the keys it does not know.
void readSection(const nlohmann::json& section, const std::string& setting, const char* keys,
                 const std::function<bool(const std::string&, const nlohmann::json&)>& read,
                 ContentProblems& problems) {
    if (!section.is_object()) return problems.expected(setting, "an object", section);
    for (const auto& [key, value] : section.items()) {
        // False means only that the key is unknown. A known key with a bad value answers true,
        // having reported its own problem, so it is not reported a second time.
        if (!read(key, value)) {
            problems.add(placeIn(setting, key), std::string("unknown setting (expected ") + keys + ")");
        }
    }
}

void readShadows(const nlohmann::json& section, ShadowSettings& out, ContentProblems& problems) {
    readSection(section, "shadows", "enabled, resolution or distance", [&](const std::string& key, const nlohmann::json& v) {
        const std::string place = "shadows." + key;
        if (key == "enabled") {
            readBool(v, out.enabled, place, problems);
        } else if (key == "resolution") {
            // The integer test comes first, so get<int>() is not called on a string. 1024.0 is
            // refused because it parses as a floating-point number, and 1000 because it is not in
            // the list.
            const bool known = v.is_number_integer() && std::find(std::begin(kShadowResolutions), std::end(kShadowResolutions),
                                                                  v.get<int>()) != std::end(kShadowResolutions);
            if (known) {
                out.resolution = v.get<int>();
            } else {
                problems.expected(place, "256, 512, 1024 or 2048", v);
            }
        } else if (key == "distance") {
            readNumber(v, out.distance, 1.0, kFarthestShadow, "a number of metres from 1 to 1000", place, problems);
        } else {
            return false;
        }
        return true;
    }, problems);
}

}  // namespace

RenderSettings readRenderSettings(const nlohmann::json& sceneSettings, const std::string& fileLabel) {
    RenderSettings settings;
    // A scene without render settings is no mistake and gets the defaults.
    if (!sceneSettings.is_object() || !sceneSettings.contains("render")) return settings;
    ContentProblems problems(fileLabel, kSceneItself, "settings.render");
    // operator[] on a const json needs the key to exist, which the contains() test above makes
    // sure of.
    readSection(sceneSettings["render"], "", "ambientLight, fog or shadows", [&](const std::string& key, const nlohmann::json& value) {
        if (key == "ambientLight") {
            readColor(value, settings.ambientLight, key, problems);
        } else if (key == "fog") {
            // A misspelt key such as fog.colour is reported by this inner call; the outer callback
            // still answers true, since it does know "fog".
            readSection(value, "fog", "enabled, color or density", [&](const std::string& fogKey, const nlohmann::json& v) {
                const std::string place = "fog." + fogKey;
                if (fogKey == "enabled") {
                    readBool(v, settings.fog.enabled, place, problems);
                } else if (fogKey == "color") {
                    readColor(v, settings.fog.color, place, problems);
                } else if (fogKey == "density") {
                    readNumber(v, settings.fog.density, 0.0, kDensest, "a number from 0 to 100", place, problems);
                } else {
                    return false;
                }
                return true;
            }, problems);
        } else if (key == "shadows") {
            readShadows(value, settings.shadows, problems);
        } else {
            return false;
        }
        return true;
    }, problems);
    problems.throwIfAny();
    return settings;
}

}  // namespace lurk
