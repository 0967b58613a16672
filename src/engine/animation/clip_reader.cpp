/*
 * Turns a clip's JSON into an AnimationClip, going on past a fault where it can so that one pass
 * tells many. read() takes the clip's own fields, then hands each curve and event to its own
 * reader and keeps those that pass. Success is judged by the problem count: read(), readCurve()
 * and readEvent() compare it with the count they began with, so a helper need only tell a fault
 * for its caller to fail. The length has to be read before the events, whose times are checked
 * against it. After a failure the clip may be partly filled.
 */
#include "engine/animation/clip_reader.h"

#include <cstdint>

namespace lurk {

namespace {

// Made for a single read: the starting count is taken at construction, so a second read() would
// also fail for the faults of the first.
class ClipJsonReader {
public:
    ClipJsonReader(ClipSource source, ContentProblems& problems) : source_(source), problems_(problems) {}

    bool read(const Json& j, AnimationClip& out) {
        if (!j.is_object()) {
            problems_.expected("",
                               source_ == ClipSource::Scene
                                   ? "a clip (\"clip:Name\" or {\"name\": ..., \"length\": seconds, ...})"
                                   : "a clip {\"length\": seconds, ...}",
                               j);
            return false;
        }
        // An unknown key doesn't stop the reading, but it is counted and makes read() return
        // false.
        for (const auto& [key, value] : j.items()) {
            const bool known = key == "length" || key == "loop" || key == "curves" || key == "events" ||
                               (key == "name" && source_ == ClipSource::Scene);
            if (!known) {
                problems_.add(key, source_ == ClipSource::Scene
                                       ? "unknown key (expected name, length, loop, curves or events)"
                                       : "unknown key (expected length, loop, curves or events; a "
                                         "clip file is named by its file name)");
            }
        }
        if (source_ == ClipSource::Scene) {
            // Each key is looked for with contains() before it is used, because [] on a const Json
            // with a missing key is undefined behaviour.
            if (!j.contains("name")) {
                problems_.add("name", "missing (expected the clip's name)");
            } else if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
                problems_.expected("name", "a non-empty string", j["name"]);
            } else {
                out.name = j["name"].get<std::string>();
            }
        }
        // Stays false for a missing or bad length. Events are then checked only against 0, so one
        // bad length doesn't bring a complaint about each event.
        bool lengthKnown = false;
        if (!j.contains("length")) {
            problems_.add("length", "missing (expected the clip's length in seconds)");
        } else if (!finiteFloat(j["length"], out.length) || out.length < 0.0f) {
            problems_.expected("length", "a length of 0 or more seconds", j["length"]);
        } else {
            lengthKnown = true;
        }
        if (j.contains("loop")) {
            if (j["loop"].is_boolean()) {
                out.loop = j["loop"].get<bool>();
            } else {
                problems_.expected("loop", "true or false", j["loop"]);
            }
        }
        if (j.contains("curves")) {
            problems_.readList(j["curves"], "curves", "a list of curves", [&](const Json& c, const std::string& where) {
                ClipCurve curve;
                if (readCurve(c, where, curve)) {
                    out.curves.push_back(std::move(curve));
                }
            });
        }
        if (j.contains("events")) {
            // Points into `j` at the time of the last event kept, so that a message can quote it
            // from the JSON instead of from the float read.
            const Json* lastTime = nullptr;
            problems_.readList(j["events"], "events", "a list of events", [&](const Json& e, const std::string& where) {
                ClipEvent event;
                if (!readEvent(e, where, lengthKnown ? &j["length"] : nullptr, out.length, event)) {
                    return;
                }
                // Written in time order, so the list reads as the clip plays and every later
                // message about an event names the index it was written at.
                if (!out.events.empty() && event.time < out.events.back().time) {
                    return problems_.add(placeIn(where, "time"), "events out of time order: an event at " +
                                                                     describeJson(e["time"]) + " s after one at " +
                                                                     describeJson(*lastTime) + " s");
                }
                out.events.push_back(std::move(event));
                lastTime = &e["time"];
            });
        }
        return problems_.count() == problemsBefore_;
    }

private:
    bool readCurve(const Json& c, const std::string& where, ClipCurve& out) {
        const int problemsBefore = problems_.count();
        if (!c.is_object()) {
            problems_.expected(where, "a curve {\"path\": ..., \"property\": ..., \"keys\": [[time, value], ...]}", c);
            return false;
        }
        problems_.onlyKeys(c, where, {"path", "property", "keys", "interpolation"});
        if (c.contains("path")) {
            readPath(c["path"], placeIn(where, "path"), out.path);
        }
        if (!c.contains("property")) {
            problems_.add(placeIn(where, "property"), "missing (expected one of " + clipPropertyNames() + ")");
        } else if (!c["property"].is_string()) {
            // Both the test and the reading: a known name also fills out.property.
            problems_.expected(placeIn(where, "property"), "a property name", c["property"]);
        } else if (!clipPropertyFromName(c["property"].get<std::string>(), out.property)) {
            problems_.add(placeIn(where, "property"), "unknown property " + describeJson(c["property"]) +
                                                          " (expected one of " + clipPropertyNames() + ")");
        }
        if (c.contains("interpolation")) {
            const Json& mode = c["interpolation"];
            // A value that isn't a string compares unequal to both words and so ends up in the
            // message below, with no type check of its own.
            if (mode == "step") {
                out.step = true;
            } else if (mode != "linear") {
                problems_.expected(placeIn(where, "interpolation"), "\"linear\" or \"step\"", mode);
            }
        }
        if (!c.contains("keys")) {
            problems_.add(placeIn(where, "keys"), "missing (expected a list of keys [[time, value], ...])");
        } else {
            // Returns nothing; faults in the keys reach the result through the count compared
            // below.
            readKeys(c["keys"], placeIn(where, "keys"), out.keys);
        }
        return problems_.count() == problemsBefore;
    }

    void readPath(const Json& p, const std::string& where, std::string& out) {
        // get<std::string>() throws on any other type, so a wrong type is read as empty text here
        // and refused through is_string() below.
        const std::string text = p.is_string() ? p.get<std::string>() : std::string();
        // Refuses paths with an empty name in them: "Hinge/Panel" passes, while "/Hinge", "Hinge/"
        // and "Hinge//Panel" don't. The empty test comes first because front() and back() need at
        // least one character.
        const bool wellFormed = p.is_string() && (text.empty() || (text.front() != '/' && text.back() != '/' &&
                                                                    text.find("//") == std::string::npos));
        if (!wellFormed) {
            return problems_.expected(
                where, "a path of object names below the player (\"Hinge/Panel\"), or \"\" for its own object", p);
        }
        out = text;
    }

    void readKeys(const Json& keys, const std::string& where, std::vector<ClipKey>& out) {
        if (!keys.is_array()) {
            return problems_.expected(where, "a list of keys [[time, value], ...]", keys);
        }
        if (keys.empty()) {
            return problems_.add(where, "no keys (expected at least one [time, value])");
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            ClipKey key;
            // The size is tested before the elements are reached, so k[0] and k[1] exist when
            // read. A bad key is skipped and the rest are still checked.
            if (!k.is_array() || k.size() != 2 || !finiteFloat(k[0], key.time) || !finiteFloat(k[1], key.value)) {
                problems_.expected(placeIn(where, "[" + std::to_string(i) + "]"), "a key [time, value] of two numbers",
                                   k);
                continue;
            }
            // Rising times keep every span between keys longer than zero; two values at one moment
            // are written as a step curve.
            if (!out.empty() && key.time <= out.back().time) {
                problems_.add(placeIn(where, "[" + std::to_string(i) + "]"),
                              "keys out of time order: a key at " + describeJson(k[0]) + " s after one at " +
                                  describeJson(keys[i - 1][0]) + " s (times must rise)");
                continue;
            }
            out.push_back(key);
        }
    }

    // `length` is null when the clip's length isn't known; otherwise it serves the message, while
    // `lengthSeconds` is what the time is compared with.
    bool readEvent(const Json& e, const std::string& where, const Json* length, float lengthSeconds, ClipEvent& out) {
        const int problemsBefore = problems_.count();
        if (!e.is_object()) {
            problems_.expected(where, "an event {\"time\": seconds, \"call\": \"Operation\", \"arg\": ...}", e);
            return false;
        }
        problems_.onlyKeys(e, where, {"time", "call", "arg"});
        if (!e.contains("time")) {
            problems_.add(placeIn(where, "time"), "missing (expected the event's time in seconds)");
        } else if (!finiteFloat(e["time"], out.time) || out.time < 0.0f || (length && out.time > lengthSeconds)) {
            const std::string span =
                length ? "from 0 to the clip's length (" + describeJson(*length) + " s)" : "of 0 or more";
            problems_.expected(placeIn(where, "time"), "a time " + span, e["time"]);
        }
        if (!e.contains("call")) {
            problems_.add(placeIn(where, "call"), "missing (expected the name of an operation on the player's object)");
        } else if (!e["call"].is_string() || e["call"].get<std::string>().empty()) {
            problems_.expected(placeIn(where, "call"), "the name of an operation", e["call"]);
        } else {
            out.call = e["call"].get<std::string>();
        }
        if (e.contains("arg")) {
            const Json& arg = e["arg"];
            // The number's written form picks its type: 3 is passed as an int, 3.0 as a float. The
            // range is tested before narrowing, and 3000000000 is refused instead of becoming a
            // float, since it isn't written as one.
            if (arg.is_number_integer() && arg.get<int64_t>() >= INT32_MIN && arg.get<int64_t>() <= INT32_MAX) {
                out.arg = static_cast<int>(arg.get<int64_t>());
            } else if (float v = 0.0f; arg.is_number_float() && finiteFloat(arg, v)) {
                out.arg = v;
            } else if (arg.is_boolean()) {
                out.arg = arg.get<bool>();
            } else if (arg.is_string()) {
                out.arg = arg.get<std::string>();
            } else {
                problems_.expected(placeIn(where, "arg"), "an integer, a number, true or false, or a string", arg);
            }
        }
        return problems_.count() == problemsBefore;
    }

    ClipSource source_;
    ContentProblems& problems_;
    // Must stay declared below problems_: members are initialised in the order of declaration, and
    // this one reads it. Counting from here lets `problems` arrive with faults already told for
    // other clips.
    const int problemsBefore_ = problems_.count();
};

}  // namespace

bool readClip(const nlohmann::json& j, ClipSource source, AnimationClip& out, ContentProblems& problems) {
    return ClipJsonReader(source, problems).read(j, out);
}

}  // namespace lurk
