/*
 * Builds an animator controller from JSON, turning names into indices and checking everything on
 * the way. Parameters and clips are read before layers, because conditions look up parameters and
 * states look up clips in the lists already filled. Within a layer all states are named before any
 * transition is read. A mistake is added to the shared problem list with its place and reading
 * goes on, so one run can report many. Faulty entries are often kept in part, to hold indices in
 * step and spare follow-on reports. The result is therefore fit for use only when the read returns
 * true.
 */
#include "engine/animation/animator_reader.h"

#include <cstdint>
#include <limits>

#include "engine/animation/clip_content.h"

namespace lurk {

namespace {

// "Idle, Walk, Chase", for messages that list what there is.
template <class Items, class NameOf>
std::string namesOf(const Items& items, const NameOf& nameOf) {
    std::string all;
    for (const auto& item : items) {
        all += (all.empty() ? "" : ", ") + nameOf(item);
    }
    return all;
}

const char* typeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Ties a test to the word content uses for it and tells whether a condition with that test must
// carry a "value" or must not.
struct TestName {
    AnimatorTest test;
    const char* name;
    bool takesValue;
};
// readCondition() accepts just these words for "when". A new test also needs a place in testsFor()
// and fits() here, and in the animator's own evaluation of conditions.
constexpr TestName kTests[] = {
    {AnimatorTest::Equals, "equals", true}, {AnimatorTest::NotEqual, "notEqual", true},
    {AnimatorTest::Greater, "greater", true}, {AnimatorTest::Less, "less", true},
    {AnimatorTest::True, "true", false},      {AnimatorTest::False, "false", false},
    {AnimatorTest::Set, "set", false},
};

// The tests a parameter of each type can be put to, as content writes them.
const char* testsFor(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int: return "\"equals\", \"notEqual\", \"greater\" or \"less\"";
        case AnimatorParameterType::Float: return "\"greater\" or \"less\"";
        case AnimatorParameterType::Bool: return "\"true\" or \"false\"";
        case AnimatorParameterType::Trigger: return "\"set\"";
    }
    return "?";
}

// Has to agree with testsFor(), which words the same rule for messages. Floats have no test for
// equality, and a trigger can only be tested for being set.
bool fits(AnimatorTest test, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int:
            return test == AnimatorTest::Equals || test == AnimatorTest::NotEqual || test == AnimatorTest::Greater ||
                   test == AnimatorTest::Less;
        case AnimatorParameterType::Float: return test == AnimatorTest::Greater || test == AnimatorTest::Less;
        case AnimatorParameterType::Bool: return test == AnimatorTest::True || test == AnimatorTest::False;
        case AnimatorParameterType::Trigger: return test == AnimatorTest::Set;
    }
    return false;
}

// Takes only numbers written as integers, so 3.0 is refused although it is whole. The range is
// checked in 64 bits before narrowing: 3000000000 is refused rather than wrapped. On failure `out`
// is left as it was.
bool asInt(const Json& j, int& out) {
    if (!j.is_number_integer() || j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX) {
        return false;
    }
    out = static_cast<int>(j.get<int64_t>());
    return true;
}

// Reads one controller. It holds references to the assets and the problem list, so both must
// outlive it.
class ControllerJsonReader {
public:
    ControllerJsonReader(Assets& assets, ContentProblems& problems) : assets_(assets), problems_(problems) {}

    // Fills `out` in the order the lookups need: parameters, clips, then layers. Clips and layers
    // are required, while parameters and the head's path may be absent.
    bool read(const Json& j, AnimatorController& out) {
        if (!j.is_object()) {
            problems_.expected("", "an animator controller {\"layers\": [...], ...}", j);
            return false;
        }
        problems_.onlyKeys(j, "", {"parameters", "clips", "layers", "ikHead"});
        if (j.contains("parameters")) {
            problems_.readList(
                j["parameters"], "parameters", "a list of parameters",
                [&](const Json& p, const std::string& where) { readParameter(p, where, out.parameters); });
        }
        if (!j.contains("clips")) {
            problems_.add("clips", "missing (expected the list of clips the states play)");
        } else {
            problems_.readList(j["clips"], "clips", "a list of clips",
                               [&](const Json& c, const std::string& where) { readClipOf(c, where, out); });
        }
        if (j.contains("ikHead")) {
            readPath(j["ikHead"], "ikHead", out.ikHead);
        }
        if (!j.contains("layers")) {
            problems_.add("layers", "missing (expected a list of layers, at least one)");
        } else if (j["layers"].is_array() && j["layers"].empty()) {
            problems_.add("layers", "no layers (expected at least one)");
        } else {
            problems_.readList(j["layers"], "layers", "a list of layers", [&](const Json& l, const std::string& where) {
                // The layer is added before it is read, so a size of 1 marks the base layer, even
                // when its content turns out to be malformed. Reading a layer adds no further
                // layers, so the reference from back() stays valid meanwhile.
                out.layers.emplace_back();
                readLayer(l, where, out.layers.size() == 1, out, out.layers.back());
            });
        }
        // Success means that nothing was added to the list since this reader was made. Problems
        // from content read earlier do not count against this controller.
        return problems_.count() == problemsBefore_;
    }

private:
    // A required, non-empty name; false (told) when there is none.
    bool readName(const Json& j, const std::string& where, const char* what, std::string& out) {
        if (!j.contains("name")) {
            problems_.add(placeIn(where, "name"), std::string("missing (expected the ") + what + "'s name)");
            return false;
        }
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
            problems_.expected(placeIn(where, "name"), "a non-empty string", j["name"]);
            return false;
        }
        out = j["name"].get<std::string>();
        return true;
    }

    void readPath(const Json& p, const std::string& where, std::string& out) {
        // Anything but a string becomes an empty text, so it is refused by the same test as an
        // empty path. That test also refuses "/Body", "Body/" and "Body//Head", whose parts would
        // include an empty name.
        const std::string text = p.is_string() ? p.get<std::string>() : std::string();
        if (text.empty() || text.front() == '/' || text.back() == '/' || text.find("//") != std::string::npos) {
            return problems_.expected(where, "a path of object names below the animator's object (\"Body/Head\")", p);
        }
        out = text;
    }

    // Both bounds are allowed values. The number is stored before its range is checked, so `out`
    // may hold a refused one; the reported problem makes the whole read fail.
    void readNumber(const Json& j, const std::string& where, const char* what, float lowest, float highest,
                    float& out) {
        if (!finiteFloat(j, out) || out < lowest || out > highest) {
            problems_.expected(where, what, j);
        }
    }

    void readParameter(const Json& p, const std::string& where, std::vector<AnimatorParameter>& out) {
        if (!p.is_object()) {
            return problems_.expected(
                where, "a parameter {\"name\": ..., \"type\": \"int\" | \"float\" | \"bool\" | \"trigger\"}", p);
        }
        problems_.onlyKeys(p, where, {"name", "type", "default"});
        AnimatorParameter parameter;
        // Tells whether the parameter may be stored. A repeated name clears it below, so the first
        // parameter of that name remains the only one.
        bool named = readName(p, where, "parameter", parameter.name);
        for (const AnimatorParameter& earlier : out) {
            if (named && earlier.name == parameter.name) {
                problems_.add(placeIn(where, "name"), "a second parameter named \"" + parameter.name + "\"");
                named = false;
            }
        }
        bool typed = false;
        if (!p.contains("type")) {
            problems_.add(placeIn(where, "type"), "missing (expected \"int\", \"float\", \"bool\" or \"trigger\")");
        } else {
            for (AnimatorParameterType type : {AnimatorParameterType::Int, AnimatorParameterType::Float,
                                               AnimatorParameterType::Bool, AnimatorParameterType::Trigger}) {
                // A JSON value that is not a string equals none of the names, so it ends in the
                // same report as an unknown word.
                if (p["type"] == typeName(type)) {
                    parameter.type = type;
                    typed = true;
                }
            }
            if (!typed) {
                problems_.expected(placeIn(where, "type"), "\"int\", \"float\", \"bool\" or \"trigger\"", p["type"]);
            }
        }
        // The type decides what a default may look like, so without a valid type the default is
        // not judged at all.
        if (typed && p.contains("default")) {
            const Json& value = p["default"];
            const std::string at = placeIn(where, "default");
            switch (parameter.type) {
                case AnimatorParameterType::Int:
                    if (!asInt(value, parameter.intValue)) {
                        problems_.expected(at, "a whole number", value);
                    }
                    break;
                case AnimatorParameterType::Float:
                    if (!finiteFloat(value, parameter.floatValue)) {
                        problems_.expected(at, "a number", value);
                    }
                    break;
                case AnimatorParameterType::Bool:
                    if (value.is_boolean()) {
                        parameter.boolValue = value.get<bool>();
                    } else {
                        problems_.expected(at, "true or false", value);
                    }
                    break;
                case AnimatorParameterType::Trigger:
                    problems_.add(at, "a trigger has no default: it starts unset");
                    break;
            }
        }
        // A parameter with a bad type or default is still stored under its name, so conditions
        // that use it are not also refused for naming no parameter.
        if (named) {
            out.push_back(std::move(parameter));
        }
    }

    void readClipOf(const Json& c, const std::string& where, AnimatorController& out) {
        AnimationClip clip;
        // Puts the clip's own problems under its place in the list while still adding them to the
        // common one.
        ContentProblems inClip(problems_, where);
        const bool ok = readListedClip(c, assets_, clip, inClip);
        if (!ok) {
            // Kept under its name, so states that play it are not also refused as naming no clip.
            clip.curves.clear();
            clip.events.clear();
            // A search from the end limited to position 0 tests for a prefix. Cutting its 5
            // characters turns "clip:Walk" into "Walk"; "model:" below has 6.
            if (c.is_string() && c.get<std::string>().rfind("clip:", 0) == 0) {
                clip.name = c.get<std::string>().substr(5);
            } else if (c.is_string() && c.get<std::string>().rfind("model:", 0) == 0) {
                clip.name = c.get<std::string>().substr(6);
            }
        }
        // Clips that ended up without a name are not compared, or two broken ones would also be
        // reported as duplicates.
        for (const AnimationClip& earlier : out.clips) {
            if (!clip.name.empty() && earlier.name == clip.name) {
                return problems_.add(where, "a second clip named \"" + clip.name + "\"");
            }
        }
        // The two lists run in parallel: clipFiles[i] belongs to clips[i]. The return for a
        // duplicate above comes before both, so neither gets ahead.
        out.clips.push_back(std::move(clip));
        out.clipFiles.push_back(listedClipFile(c));
    }

    // Reads the settings of the layer, then its states in two passes, then what refers to them:
    // the transitions from any state and the entry state. Without a usable list of states it stops
    // early, since the rest could only name states that are not there.
    void readLayer(const Json& l, const std::string& where, bool first, const AnimatorController& controller,
                   AnimatorLayer& out) {
        if (!l.is_object()) {
            return problems_.expected(where, "a layer {\"states\": [...], ...}", l);
        }
        problems_.onlyKeys(l, where, {"states", "anyState", "entry", "weight", "ikPass"});
        if (l.contains("weight")) {
            if (first) {
                problems_.add(placeIn(where, "weight"),
                              "the first layer is the base, always whole: it takes no weight");
            } else {
                readNumber(l["weight"], placeIn(where, "weight"), "a weight from 0 to 1", 0.0f, 1.0f, out.weight);
            }
        }
        if (l.contains("ikPass")) {
            if (l["ikPass"].is_boolean()) {
                out.ikPass = l["ikPass"].get<bool>();
            } else {
                problems_.expected(placeIn(where, "ikPass"), "true or false", l["ikPass"]);
            }
        }
        if (!l.contains("states")) {
            return problems_.add(placeIn(where, "states"), "missing (expected a list of states, at least one)");
        }
        const Json& states = l["states"];
        if (!states.is_array()) {
            return problems_.expected(placeIn(where, "states"), "a list of states", states);
        }
        if (states.empty()) {
            return problems_.add(placeIn(where, "states"), "no states (expected at least one)");
        }
        // Every state is named first, so a transition may lead to a state written after it.
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = placeIn(where, "states[" + std::to_string(i) + "]");
            AnimatorState state;
            if (!states[i].is_object()) {
                problems_.expected(at, "a state {\"name\": ..., \"clip\": ..., ...}", states[i]);
            } else if (readName(states[i], at, "state", state.name)) {
                for (const AnimatorState& earlier : out.states) {
                    if (earlier.name == state.name) {
                        problems_.add(placeIn(at, "name"), "a second state named \"" + state.name + "\" in this layer");
                    }
                }
            }
            // Added even when malformed or nameless, so out.states[i] always belongs to states[i]
            // in the JSON and the second pass can use one index for both.
            out.states.push_back(std::move(state));
        }
        // The list of states has its full length by now and no longer grows, so the reference to
        // out.states[i] stays valid while readState() looks up other states in the same layer.
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].is_object()) {
                readState(states[i], placeIn(where, "states[" + std::to_string(i) + "]"), controller, out,
                          out.states[i]);
            }
        }
        if (l.contains("anyState")) {
            problems_.readList(l["anyState"], placeIn(where, "anyState"), "a list of transitions",
                               [&](const Json& t, const std::string& at) {
                                   out.fromAnyState.push_back(readTransition(t, at, true, controller, out));
                               });
        }
        if (l.contains("entry")) {
            const int entry = stateIndex(l["entry"], placeIn(where, "entry"), out);
            // An unknown entry state has been reported by now; 0 merely keeps the index inside the
            // list.
            out.entry = entry < 0 ? 0 : static_cast<size_t>(entry);
        }
    }

    // The state `name` names in `layer`, or -1 (told).
    int stateIndex(const Json& name, const std::string& where, const AnimatorLayer& layer) {
        if (name.is_string()) {
            for (size_t i = 0; i < layer.states.size(); ++i) {
                // Malformed states are in the list with an empty name. Skipping them keeps a
                // reference to "" from finding one of them.
                if (!layer.states[i].name.empty() && layer.states[i].name == name.get<std::string>()) {
                    return static_cast<int>(i);
                }
            }
            problems_.add(where, "no state " + describeJson(name) + " in this layer (states: " +
                                     namesOf(layer.states, [](const AnimatorState& s) { return s.name; }) + ")");
            return -1;
        }
        problems_.expected(where, "the name of a state", name);
        return -1;
    }

    // Fills in a state whose name the first pass has read. `layer` is the layer that holds `out`,
    // needed to find the states its transitions lead to.
    void readState(const Json& s, const std::string& where, const AnimatorController& controller,
                   const AnimatorLayer& layer, AnimatorState& out) {
        problems_.onlyKeys(s, where, {"name", "clip", "speed", "transitions"});
        if (!s.contains("clip")) {
            problems_.add(placeIn(where, "clip"), "missing (expected the name of one of the controller's clips)");
        } else if (!s["clip"].is_string()) {
            problems_.expected(placeIn(where, "clip"), "the name of one of the controller's clips", s["clip"]);
        } else {
            const std::string name = s["clip"].get<std::string>();
            size_t i = 0;
            // Stops at the first clip of that name, or at the size of the list when there is none.
            while (i < controller.clips.size() && controller.clips[i].name != name) {
                ++i;
            }
            if (i == controller.clips.size()) {
                problems_.add(placeIn(where, "clip"),
                              "no clip \"" + name + "\" in the controller's clips (" +
                                  (controller.clips.empty()
                                       ? std::string("it has none")
                                       : namesOf(controller.clips, [](const AnimationClip& c) { return c.name; })) +
                                  ")");
            }
            // After a failed search this index lies one past the last clip. It must not be used to
            // play anything, which is what the false result of read() tells the caller.
            out.clip = i;
        }
        // A speed of 0 holds the clip still. Negative speeds are refused, so a state cannot play
        // its clip backwards.
        if (s.contains("speed")) {
            readNumber(s["speed"], placeIn(where, "speed"), "a speed of 0 or more", 0.0f,
                       std::numeric_limits<float>::max(), out.speed);
        }
        if (s.contains("transitions")) {
            problems_.readList(s["transitions"], placeIn(where, "transitions"), "a list of transitions",
                               [&](const Json& t, const std::string& at) {
                                   out.transitions.push_back(readTransition(t, at, false, controller, layer));
                               });
        }
    }

    // A transition of a state of `layer`, or of the layer's any state.
    AnimatorTransition readTransition(const Json& t, const std::string& where, bool fromAnyState,
                                      const AnimatorController& controller, const AnimatorLayer& layer) {
        AnimatorTransition transition;
        if (!t.is_object()) {
            problems_.expected(where, "a transition {\"to\": \"State\", \"conditions\": [...], ...}", t);
            return transition;
        }
        // "toSelf" is accepted only for transitions from any state, where the current state is
        // normally passed over. A state's own transition can simply name that state in "to".
        if (fromAnyState) {
            problems_.onlyKeys(t, where, {"to", "conditions", "exitTime", "duration", "toSelf"});
        } else {
            problems_.onlyKeys(t, where, {"to", "conditions", "exitTime", "duration"});
        }
        if (!t.contains("to")) {
            problems_.add(placeIn(where, "to"), "missing (expected the name of the state it leads to)");
        } else if (const int to = stateIndex(t["to"], placeIn(where, "to"), layer); to >= 0) {
            transition.to = static_cast<size_t>(to);
        }
        if (t.contains("conditions")) {
            problems_.readList(
                t["conditions"], placeIn(where, "conditions"), "a list of conditions",
                [&](const Json& c, const std::string& at) { readCondition(c, at, controller, transition); });
        }
        if (t.contains("exitTime")) {
            // Read into a local because the exit time is optional. Leaving it out means no time
            // limit to wait for, and the transition then needs conditions.
            float exitTime = 0.0f;
            readNumber(t["exitTime"], placeIn(where, "exitTime"), "a normalized time of 0 or more", 0.0f,
                       std::numeric_limits<float>::max(), exitTime);
            transition.exitTime = exitTime;
        }
        if (t.contains("duration")) {
            readNumber(t["duration"], placeIn(where, "duration"), "a duration of 0 or more seconds", 0.0f,
                       std::numeric_limits<float>::max(), transition.duration);
        }
        if (t.contains("toSelf")) {
            if (t["toSelf"].is_boolean()) {
                transition.toSelf = t["toSelf"].get<bool>();
            } else {
                problems_.expected(placeIn(where, "toSelf"), "true or false", t["toSelf"]);
            }
        }
        // Looks at the JSON, not at the conditions read: one that is not an object is reported but
        // not stored, and the transition should not then be called unconditioned as well. An empty
        // list counts as no conditions.
        const bool conditioned = t.contains("conditions") && t["conditions"].is_array() && !t["conditions"].empty();
        if (!conditioned && !t.contains("exitTime")) {
            problems_.add(where, "neither conditions nor an exit time: it would be taken on every frame");
        }
        return transition;
    }

    // Checks the parameter, then the test, then the value. Each later check uses the earlier
    // results only if they were good, so one mistake does not bring a string of others.
    void readCondition(const Json& c, const std::string& where, const AnimatorController& controller,
                       AnimatorTransition& transition) {
        if (!c.is_object()) {
            return problems_.expected(where, "a condition {\"parameter\": ..., \"when\": ..., \"value\": ...}", c);
        }
        problems_.onlyKeys(c, where, {"parameter", "when", "value"});
        AnimatorCondition condition;
        // Stays null when the parameter is missing or unknown, and the checks that depend on its
        // type are then left out. It may point into the controller's list because that list is
        // complete before any layer is read.
        const AnimatorParameter* parameter = nullptr;
        if (!c.contains("parameter")) {
            problems_.add(placeIn(where, "parameter"), "missing (expected the name of a parameter)");
        } else if (!c["parameter"].is_string()) {
            problems_.expected(placeIn(where, "parameter"), "the name of a parameter", c["parameter"]);
        } else {
            // Runs through to the end without harm: stored parameters have unique names, so at
            // most one matches.
            for (size_t i = 0; i < controller.parameters.size(); ++i) {
                if (controller.parameters[i].name == c["parameter"].get<std::string>()) {
                    parameter = &controller.parameters[i];
                    condition.parameter = i;
                }
            }
            if (!parameter) {
                problems_.add(placeIn(where, "parameter"),
                              "no parameter " + describeJson(c["parameter"]) + " (" +
                                  (controller.parameters.empty()
                                       ? std::string("the controller declares none")
                                       : "parameters: " + namesOf(controller.parameters,
                                                                  [](const AnimatorParameter& p) { return p.name; })) +
                                  ")");
            }
        }
        const TestName* test = nullptr;
        if (!c.contains("when")) {
            problems_.add(placeIn(where, "when"),
                          parameter ? std::string("missing (expected ") + testsFor(parameter->type) + ")"
                                    : std::string("missing (expected the test, such as \"greater\")"));
        } else {
            // Compares the JSON value itself with each word, so a "when" that is a number or a
            // list matches none and is reported as unexpected.
            for (const TestName& t : kTests) {
                if (c["when"] == t.name) {
                    test = &t;
                }
            }
            if (!test) {
                problems_.expected(placeIn(where, "when"),
                                   "\"equals\", \"notEqual\", \"greater\", \"less\", \"true\", \"false\" or \"set\"",
                                   c["when"]);
            } else if (parameter && !fits(test->test, parameter->type)) {
                problems_.add(placeIn(where, "when"), std::string("\"") + test->name + "\" does not test the " +
                                                          typeName(parameter->type) + " \"" + parameter->name +
                                                          "\" (expected " + testsFor(parameter->type) + ")");
                // Forgetting the test skips the value check. For "greater" on a bool, a complaint
                // about its value would only distract from the real mistake.
                test = nullptr;
            }
        }
        if (test) {
            condition.test = test->test;
            const std::string at = placeIn(where, "value");
            if (!test->takesValue) {
                // A value that would be ignored is refused, since it suggests the writer meant
                // another test.
                if (c.contains("value")) {
                    problems_.add(at, std::string("\"") + test->name + "\" compares with no value");
                }
            } else if (!c.contains("value")) {
                problems_.add(at, std::string("missing (expected the number \"") + test->name + "\" compares with)");
            } else if (int whole = 0; parameter && parameter->type == AnimatorParameterType::Int) {
                // For an int parameter the value must be whole as well, so 2.5 is refused. For a
                // float, or when the parameter is unknown, any finite number passes in the branch
                // below.
                if (asInt(c["value"], whole)) {
                    condition.value = whole;
                } else {
                    problems_.expected(at, "a whole number", c["value"]);
                }
            } else if (float number = 0.0f; finiteFloat(c["value"], number)) {
                condition.value = number;
            } else {
                problems_.expected(at, "a number", c["value"]);
            }
        }
        // Stored even after a problem in one of its parts, which then keeps its default; the
        // reported problem already makes the read fail.
        transition.conditions.push_back(condition);
    }

    Assets& assets_;
    ContentProblems& problems_;
    // Must stay declared after problems_, since members are initialized in the order of
    // declaration and this one reads the list. With 3 problems before and still 3 at the end,
    // read() returns true.
    const int problemsBefore_ = problems_.count();
};

}  // namespace

// The lists in `out` are added to, never cleared, and the base layer is recognized by being the
// first in it, so pass a fresh controller.
bool readAnimatorController(const nlohmann::json& j, Assets& assets, AnimatorController& out,
                            ContentProblems& problems) {
    return ControllerJsonReader(assets, problems).read(j, out);
}

}  // namespace lurk
