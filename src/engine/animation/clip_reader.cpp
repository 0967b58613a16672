#include "engine/animation/clip_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace lurk {

std::string placeIn(const std::string& where, const std::string& part) {
    if (where.empty() || part.empty()) {
        return where + part;
    }
    return part.front() == '[' ? where + part : where + "." + part;
}

bool finiteFloat(const Json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

namespace {

std::string indexed(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

class ClipJsonReader {
public:
    ClipJsonReader(ClipSource source, const ClipProblem& problem) : source_(source), problem_(problem) {}

    bool read(const Json& j, AnimationClip& out) {
        if (!j.is_object()) {
            expected("", source_ == ClipSource::Scene
                             ? "a clip (\"clip:Name\" or {\"name\": ..., \"length\": seconds, ...})"
                             : "a clip {\"length\": seconds, ...}",
                     j);
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            const bool known = key == "length" || key == "loop" || key == "curves" || key == "events" ||
                               (key == "name" && source_ == ClipSource::Scene);
            if (!known) {
                fail(key, source_ == ClipSource::Scene ? "unknown key (expected name, length, loop, curves or events)"
                                                       : "unknown key (expected length, loop, curves or events; a "
                                                         "clip file is named by its file name)");
            }
        }
        if (source_ == ClipSource::Scene) {
            if (!j.contains("name")) {
                fail("name", "missing (expected the clip's name)");
            } else if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
                expected("name", "a non-empty string", j["name"]);
            } else {
                out.name = j["name"].get<std::string>();
            }
        }
        bool lengthKnown = false;
        if (!j.contains("length")) {
            fail("length", "missing (expected the clip's length in seconds)");
        } else if (!finiteFloat(j["length"], out.length) || out.length < 0.0f) {
            expected("length", "a length of 0 or more seconds", j["length"]);
        } else {
            lengthKnown = true;
        }
        if (j.contains("loop")) {
            if (j["loop"].is_boolean()) {
                out.loop = j["loop"].get<bool>();
            } else {
                expected("loop", "true or false", j["loop"]);
            }
        }
        if (j.contains("curves")) {
            readList(j["curves"], "curves", "a list of curves", [&](const Json& c, const std::string& where) {
                ClipCurve curve;
                if (readCurve(c, where, curve)) {
                    out.curves.push_back(std::move(curve));
                }
            });
        }
        if (j.contains("events")) {
            const Json* lastTime = nullptr;
            readList(j["events"], "events", "a list of events", [&](const Json& e, const std::string& where) {
                ClipEvent event;
                if (!readEvent(e, where, lengthKnown ? &j["length"] : nullptr, out.length, event)) {
                    return;
                }
                // Written in time order, so the list reads as the clip plays and every later
                // message about an event names the index it was written at.
                if (!out.events.empty() && event.time < out.events.back().time) {
                    return fail(placeIn(where, "time"), "events out of time order: an event at " +
                                                            describeJson(e["time"]) + " s after one at " +
                                                            describeJson(*lastTime) + " s");
                }
                out.events.push_back(std::move(event));
                lastTime = &e["time"];
            });
        }
        return faults_ == 0;
    }

private:
    void fail(const std::string& where, const std::string& message) {
        ++faults_;
        problem_(where, message);
    }
    void expected(const std::string& where, const std::string& what, const Json& got) {
        fail(where, "expected " + what + ", got " + describeJson(got));
    }

    template <class ReadOne>
    void readList(const Json& list, const char* name, const char* what, const ReadOne& readOne) {
        if (!list.is_array()) {
            return expected(name, what, list);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            readOne(list[i], indexed(name, i));
        }
    }

    bool readCurve(const Json& c, const std::string& where, ClipCurve& out) {
        const int faultsBefore = faults_;
        if (!c.is_object()) {
            expected(where, "a curve {\"path\": ..., \"property\": ..., \"keys\": [[time, value], ...]}", c);
            return false;
        }
        for (const auto& [key, value] : c.items()) {
            if (key != "path" && key != "property" && key != "keys" && key != "interpolation") {
                fail(placeIn(where, key), "unknown key (expected path, property, keys or interpolation)");
            }
        }
        if (c.contains("path")) {
            readPath(c["path"], placeIn(where, "path"), out.path);
        }
        if (!c.contains("property")) {
            fail(placeIn(where, "property"), "missing (expected one of " + clipPropertyNames() + ")");
        } else if (!c["property"].is_string()) {
            expected(placeIn(where, "property"), "a property name", c["property"]);
        } else if (!clipPropertyFromName(c["property"].get<std::string>(), out.property)) {
            fail(placeIn(where, "property"), "unknown property " + describeJson(c["property"]) + " (expected one of " +
                                            clipPropertyNames() + ")");
        }
        if (c.contains("interpolation")) {
            const Json& mode = c["interpolation"];
            if (mode == "step") {
                out.step = true;
            } else if (mode != "linear") {
                expected(placeIn(where, "interpolation"), "\"linear\" or \"step\"", mode);
            }
        }
        if (!c.contains("keys")) {
            fail(placeIn(where, "keys"), "missing (expected a list of keys [[time, value], ...])");
        } else {
            readKeys(c["keys"], placeIn(where, "keys"), out.keys);
        }
        return faults_ == faultsBefore;
    }

    void readPath(const Json& p, const std::string& where, std::string& out) {
        const std::string text = p.is_string() ? p.get<std::string>() : std::string();
        const bool wellFormed = p.is_string() && (text.empty() || (text.front() != '/' && text.back() != '/' &&
                                                                    text.find("//") == std::string::npos));
        if (!wellFormed) {
            return expected(where,
                            "a path of object names below the player (\"Hinge/Panel\"), or \"\" for its own object", p);
        }
        out = text;
    }

    void readKeys(const Json& keys, const std::string& where, std::vector<ClipKey>& out) {
        if (!keys.is_array()) {
            return expected(where, "a list of keys [[time, value], ...]", keys);
        }
        if (keys.empty()) {
            return fail(where, "no keys (expected at least one [time, value])");
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            ClipKey key;
            if (!k.is_array() || k.size() != 2 || !finiteFloat(k[0], key.time) || !finiteFloat(k[1], key.value)) {
                expected(placeIn(where, "[" + std::to_string(i) + "]"), "a key [time, value] of two numbers", k);
                continue;
            }
            // Rising times keep every span between keys longer than zero; two values at one moment
            // are written as a step curve.
            if (!out.empty() && key.time <= out.back().time) {
                fail(placeIn(where, "[" + std::to_string(i) + "]"),
                     "keys out of time order: a key at " + describeJson(k[0]) + " s after one at " +
                         describeJson(keys[i - 1][0]) + " s (times must rise)");
                continue;
            }
            out.push_back(key);
        }
    }

    bool readEvent(const Json& e, const std::string& where, const Json* length, float lengthSeconds, ClipEvent& out) {
        const int faultsBefore = faults_;
        if (!e.is_object()) {
            expected(where, "an event {\"time\": seconds, \"call\": \"Operation\", \"arg\": ...}", e);
            return false;
        }
        for (const auto& [key, value] : e.items()) {
            if (key != "time" && key != "call" && key != "arg") {
                fail(placeIn(where, key), "unknown key (expected time, call or arg)");
            }
        }
        if (!e.contains("time")) {
            fail(placeIn(where, "time"), "missing (expected the event's time in seconds)");
        } else if (!finiteFloat(e["time"], out.time) || out.time < 0.0f || (length && out.time > lengthSeconds)) {
            const std::string span =
                length ? "from 0 to the clip's length (" + describeJson(*length) + " s)" : "of 0 or more";
            expected(placeIn(where, "time"), "a time " + span, e["time"]);
        }
        if (!e.contains("call")) {
            fail(placeIn(where, "call"), "missing (expected the name of an operation on the player's object)");
        } else if (!e["call"].is_string() || e["call"].get<std::string>().empty()) {
            expected(placeIn(where, "call"), "the name of an operation", e["call"]);
        } else {
            out.call = e["call"].get<std::string>();
        }
        if (e.contains("arg")) {
            const Json& arg = e["arg"];
            if (arg.is_number_integer() && arg.get<int64_t>() >= INT32_MIN && arg.get<int64_t>() <= INT32_MAX) {
                out.arg = static_cast<int>(arg.get<int64_t>());
            } else if (float v = 0.0f; arg.is_number_float() && finiteFloat(arg, v)) {
                out.arg = v;
            } else if (arg.is_boolean()) {
                out.arg = arg.get<bool>();
            } else if (arg.is_string()) {
                out.arg = arg.get<std::string>();
            } else {
                expected(placeIn(where, "arg"), "an integer, a number, true or false, or a string", arg);
            }
        }
        return faults_ == faultsBefore;
    }

    ClipSource source_;
    const ClipProblem& problem_;
    int faults_ = 0;
};

}  // namespace

bool readClip(const nlohmann::json& j, ClipSource source, AnimationClip& out, const ClipProblem& problem) {
    return ClipJsonReader(source, problem).read(j, out);
}

}  // namespace lurk
