/*
 * Turns parsed JSON into an AnimationClip, reporting faults to a shared ContentProblems along with
 * the place they were found. Reading mostly carries on after a fault, so one pass can tell
 * several, and success means the problem count has not grown since the start. The order of steps
 * matters: a model's animation supplies length and curves first, a written length then replaces
 * that length, and events come last because their times are checked against it. On failure the
 * output clip may be left partly filled.
 */
#include "engine/animation/clip_reader.h"

#include "platform/assets.h"

#include <cmath>
#include <cstdint>

namespace lurk {

namespace {

// One reader serves one clip: the problem count that read compares against is taken when the
// reader is constructed, so a reused reader would count the earlier clip's faults as this one's.
class ClipJsonReader {
public:
    ClipJsonReader(ClipSource source, Assets& assets, ContentProblems& problems)
        : source_(source), assets_(assets), problems_(problems) {}

    bool read(const Json& j, AnimationClip& out) {
        if (!j.is_object()) {
            problems_.expected("",
                               source_ == ClipSource::Scene
                                   ? "a clip (\"clip:Name\", \"model:Model#Animation\" or {\"name\": ..., \"length\": seconds, ...})"
                                   : "a clip {\"length\": seconds, ...}",
                               j);
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            // A name counts as known just for a scene clip; in a clip file it is reported like any
            // other stray key.
            const bool known = key == "length" || key == "loop" || key == "curves" || key == "events" ||
                               key == "model" || (key == "name" && source_ == ClipSource::Scene);
            if (!known) {
                problems_.add(key, source_ == ClipSource::Scene
                                       ? "unknown key (expected name, model, length, loop, curves or events)"
                                       : "unknown key (expected model, length, loop, curves or events; a "
                                         "clip file is named by its file name)");
            }
        }
        if (source_ == ClipSource::Scene) {
            if (!j.contains("name")) {
                problems_.add("name", "missing (expected the clip's name)");
            } else if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
                problems_.expected("name", "a non-empty string", j["name"]);
            } else {
                out.name = j["name"].get<std::string>();
            }
        }
        // A clip on a model's animation starts as that animation: its length and curves.
        bool hasBase = false;
        if (j.contains("model")) {
            hasBase = readBase(j["model"], out);
        }
        bool lengthKnown = hasBase;
        // The length is also kept as JSON so that messages about events can quote it as it was
        // written. A length taken from a model was not written here, so its number is wrapped
        // instead.
        Json length = hasBase ? Json(out.length) : Json();
        if (j.contains("length")) {
            length = j["length"];
            // A bad written length clears lengthKnown even when the model gave a good one, so
            // events are not then measured against a length that was refused.
            lengthKnown = finiteFloat(length, out.length) && out.length >= 0.0f;
            if (!lengthKnown) {
                problems_.expected("length", "a length of 0 or more seconds", length);
            }
        } else if (!j.contains("model")) {
            problems_.add("length", "missing (expected the clip's length in seconds)");
        }
        // Without this key out.loop keeps the value it came in with, since readBase takes over
        // just the length and curves of the model's animation.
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
                    // Curves written in the clip go after those taken from the model, adding to
                    // them and not replacing them. A curve with any fault is left out.
                    out.curves.push_back(std::move(curve));
                }
            });
        }
        if (j.contains("events")) {
            // Set whenever an event is stored, so the order check below may follow it once
            // out.events holds something. This relies on the caller passing in a clip that has no
            // events yet.
            const Json* lastTime = nullptr;
            problems_.readList(j["events"], "events", "a list of events", [&](const Json& e, const std::string& where) {
                ClipEvent event;
                // A null length tells readEvent that the end of the clip is not known, so a time
                // is then checked just for being finite and not negative.
                if (!readEvent(e, where, lengthKnown ? &length : nullptr, out.length, event)) {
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
        // The count covers what the helpers reported as well, so their results need not be carried
        // up to here.
        return problems_.count() == problemsBefore_;
    }

private:
    // "Model#Animation": the model animation the clip is made on.
    bool readBase(const Json& m, AnimationClip& out) {
        if (!m.is_string()) {
            problems_.expected("model", "a model's animation (\"Model#Animation\")", m);
            return false;
        }
        // A null result means the animation could not be had, and the reason is then read from
        // assets_.problem(). It is asked for at once, before another use of assets_ could change
        // it.
        const AnimationClip* base = assets_.modelClip(m.get<std::string>());
        if (!base) {
            problems_.add("model", assets_.problem());
            return false;
        }
        // A model's animation has no events: the clip adds its own.
        out.length = base->length;
        out.curves = base->curves;
        return true;
    }

    bool readCurve(const Json& c, const std::string& where, ClipCurve& out) {
        // Counted afresh for this curve, so that a fault in an earlier curve or key does not cause
        // this one to be dropped.
        const int problemsBefore = problems_.count();
        if (!c.is_object()) {
            problems_.expected(where, "a curve {\"path\": ..., \"property\": ..., \"keys\": [[time, value], ...]}", c);
            return false;
        }
        problems_.onlyKeys(c, where, {"path", "property", "keys", "interpolation"});
        // The path is optional; without it out.path stays as the new curve has it.
        if (c.contains("path")) {
            readPath(c["path"], placeIn(where, "path"), out.path);
        }
        if (!c.contains("property")) {
            problems_.add(placeIn(where, "property"), "missing (expected one of " + clipPropertyNames() + ")");
        } else if (!c["property"].is_string()) {
            problems_.expected(placeIn(where, "property"), "a property name", c["property"]);
        } else if (!clipPropertyFromName(c["property"].get<std::string>(), out.property)) {
            problems_.add(placeIn(where, "property"), "unknown property " + describeJson(c["property"]) +
                                                          " (expected one of " + clipPropertyNames() + ")");
        }
        if (c.contains("interpolation")) {
            const Json& mode = c["interpolation"];
            // Comparing the JSON value itself needs no type check: a number or a list equals
            // neither word and ends up in the message below.
            if (mode == "step") {
                out.interpolation = ClipInterpolation::Step;
            } else if (mode != "linear") {
                problems_.expected(placeIn(where, "interpolation"), "\"linear\" or \"step\"", mode);
            }
        }
        // Must come after the property is read, since it decides which of the curve's two key
        // lists is filled and what shape a key must have.
        const bool rotation = out.property == ClipProperty::Rotation;
        if (!c.contains("keys")) {
            problems_.add(placeIn(where, "keys"), std::string("missing (expected a list of keys [") +
                                                      (rotation ? "[time, [x, y, z, w]]" : "[time, value]") + ", ...])");
        } else if (rotation) {
            readKeys(c["keys"], placeIn(where, "keys"), out.rotationKeys);
        } else {
            readKeys(c["keys"], placeIn(where, "keys"), out.keys);
        }
        return problems_.count() == problemsBefore;
    }

    void readPath(const Json& p, const std::string& where, std::string& out) {
        const std::string text = p.is_string() ? p.get<std::string>() : std::string();
        // The empty test comes first because front and back may not be called on an empty string.
        // "Hinge/Panel" passes, while "/Hinge", "Hinge/" and "Hinge//Panel" are refused, as each
        // would hold an empty object name.
        const bool wellFormed = p.is_string() && (text.empty() || (text.front() != '/' && text.back() != '/' &&
                                                                    text.find("//") == std::string::npos));
        if (!wellFormed) {
            return problems_.expected(
                where, "a path of object names below the player (\"Hinge/Panel\"), or \"\" for its own object", p);
        }
        out = text;
    }

    // A quaternion [x, y, z, w] of finite numbers, not all 0; kept at unit length.
    static bool readValue(const Json& j, quat& out) {
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        if (!j.is_array() || j.size() != 4 || !finiteFloat(j[0], x) || !finiteFloat(j[1], y) || !finiteFloat(j[2], z) ||
            !finiteFloat(j[3], w)) {
            return false;
        }
        // The quaternion constructor takes w first, though the JSON has it last.
        const quat q(w, x, y, z);
        const float length = glm::length(q);
        // Finite numbers can still give an unusable length: components near 1e30 overflow to
        // infinity when squared as floats. The negated test also refuses NaN. A valid [0, 0, 0, 2]
        // has length 2 and is stored with w = 1.
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            return false;
        }
        out = q / length;
        return true;
    }
    static bool readValue(const Json& j, float& out) { return finiteFloat(j, out); }
    // How a key is written, for messages.
    struct KeyShape {
        const char* written;  // "[time, value]"
        const char* whole;    // what a key must be
    };
    // The argument serves just to pick the overload by key type, so readKeys can word its messages
    // for either kind of list; its contents are not looked at.
    static KeyShape shapeOf(const std::vector<ClipKey>&) { return {"[time, value]", "a key [time, value] of two numbers"}; }
    static KeyShape shapeOf(const std::vector<ClipRotationKey>&) {
        return {"[time, [x, y, z, w]]", "a key [time, [x, y, z, w]]: a time and a rotation of four numbers, not all 0"};
    }

    template <class Key>
    void readKeys(const Json& keys, const std::string& where, std::vector<Key>& out) {
        const KeyShape shape = shapeOf(out);
        if (!keys.is_array()) {
            return problems_.expected(where, std::string("a list of keys [") + shape.written + ", ...]", keys);
        }
        if (keys.empty()) {
            return problems_.add(where, std::string("no keys (expected at least one ") + shape.written + ")");
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            Key key;
            // The array and size tests must come before k[0] and k[1] are read. The type of
            // key.value then picks the readValue overload, a single number or a quaternion.
            if (!k.is_array() || k.size() != 2 || !finiteFloat(k[0], key.time) || !readValue(k[1], key.value)) {
                problems_.expected(placeIn(where, "[" + std::to_string(i) + "]"), shape.whole, k);
                // The bad key is left out and the loop goes on, so faults in later keys are told
                // in the same pass. The added problem is what makes readCurve fail.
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
            // The kind of number as written decides what is stored: 3 becomes an int and 3.0 a
            // float. An integer outside the 32-bit range, such as 3000000000, is not turned into a
            // float but falls through to the message at the end.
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
    Assets& assets_;
    ContentProblems& problems_;
    // Members are initialized in the order they are declared, so this must stay below problems_,
    // which it reads.
    const int problemsBefore_ = problems_.count();
};

}  // namespace

bool readClip(const nlohmann::json& j, ClipSource source, Assets& assets, AnimationClip& out,
              ContentProblems& problems) {
    // A new reader for each call takes its starting count here, so problems already reported for
    // other clips do not make this one fail.
    return ClipJsonReader(source, assets, problems).read(j, out);
}

}  // namespace lurk
