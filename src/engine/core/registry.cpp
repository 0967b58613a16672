/*
 * Turns JSON content into typed field values and calls, and keeps the table of component types
 * those calls refer to. Each codec checks shape and range before storing, and reports a mismatch
 * to the ContentReader. Calls are read in two passes: type and method names are looked up in the
 * Registry at once, while object paths wait for a callback that runs when the objects exist.
 * ActionList::invoke later matches components by TypeInfo pointer, which works because
 * Registry::create stamps each component with the Registry's own entry.
 */
#include "platform/registry.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/scene.h"

namespace lurk {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "true or false";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object (\"@path\")";
    }
    return "?";
}

std::string describeJson(const Json& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    std::string text = value.dump();
    // A text of 41 characters or more becomes 37 plus the dots, so the result is at most 40 long.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void ContentReader::expected(const char* what, const Json& got) {
    error(std::string("expected ") + what + ", got " + describeJson(got));
}

void FieldCodec<int>::read(const Json& j, int& out, ContentReader& r) {
    // This test must come first: is_number_integer() is also true for unsigned values. One that is
    // too large, such as 2147483648, skips the other branches and ends at the error below, with
    // `out` unchanged.
    if (j.is_number_unsigned()) {
        // Read as signed, the largest unsigned values would wrap round to small negative ones.
        const auto v = j.get<uint64_t>();
        if (v <= INT32_MAX) {
            out = static_cast<int>(v);
            return;
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) {
            out = static_cast<int>(v);
            return;
        }
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // A whole number written as a float is accepted, so 3.0 reads as 3 while 3.5 is refused.
        // The range is checked before the cast, because converting an out-of-range double to int
        // is undefined.
        if (std::floor(v) == v && v >= INT32_MIN && v <= INT32_MAX) {
            out = static_cast<int>(v);
            return;
        }
    }
    r.expected("an integer", j);
}

namespace {
// A double beyond a float's range has no float value (the conversion is undefined).
bool fitsFloat(const Json& number) { return std::abs(number.get<double>()) <= std::numeric_limits<float>::max(); }
}  // namespace

void FieldCodec<float>::read(const Json& j, float& out, ContentReader& r) {
    if (!j.is_number()) return r.expected("a number", j);
    if (!fitsFloat(j)) {
        return r.expected("a number within a float's range", j);
    }
    out = j.get<float>();
}

void FieldCodec<bool>::read(const Json& j, bool& out, ContentReader& r) {
    if (!j.is_boolean()) return r.expected("true or false", j);
    out = j.get<bool>();
}

void FieldCodec<std::string>::read(const Json& j, std::string& out, ContentReader& r) {
    if (!j.is_string()) return r.expected("a string", j);
    out = j.get<std::string>();
}

namespace {
// N also indexes kWhat, so only 2, 3 and 4 have a message. `out` points at a vector's first
// component and the rest are written through it as an array.
template <int N>
void readVector(const Json& j, float* out, ContentReader& r) {
    static const char* const kWhat[] = {"", "", "a list of 2 numbers", "a list of 3 numbers", "a list of 4 numbers"};
    if (!j.is_array() || j.size() != N) return r.expected(kWhat[N], j);
    // All elements are checked before any is written, so a bad list leaves the vector as it was
    // rather than half changed.
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number() || !fitsFloat(j[i])) {
            return r.expected(kWhat[N], j);
        }
    }
    for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
}
}  // namespace

void FieldCodec<vec2>::read(const Json& j, vec2& out, ContentReader& r) { readVector<2>(j, &out.x, r); }
void FieldCodec<vec3>::read(const Json& j, vec3& out, ContentReader& r) { readVector<3>(j, &out.x, r); }
void FieldCodec<vec4>::read(const Json& j, vec4& out, ContentReader& r) { readVector<4>(j, &out.x, r); }

// Null comes back in two cases: `isNone` true means the content said null, false means an error
// has been reported. Callers need the flag to tell a deliberate null from a failure.
SceneObject* readObjectPath(const Json& j, ContentReader& r, bool& isNone) {
    isNone = j.is_null();
    if (isNone) return nullptr;
    // rfind with position 0 looks only at the first character, so this is a starts-with test.
    // "@Door/Handle" passes and is looked up as "Door/Handle".
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) {
        r.expected("an object path (\"@Parent/Child\") or null", j);
        return nullptr;
    }
    const std::string path = j.get<std::string>().substr(1);
    SceneObject* found = r.findObject(path);
    if (!found) r.error("no object at \"@" + path + "\"");
    return found;
}

std::string typeNameOf(const std::type_info& type, const Registry& registry) {
    const TypeInfo* info = registry.find(type);
    // An unregistered type falls back to the implementation's own type name, which may be hard to
    // read.
    return info ? info->name : type.name();
}

std::string componentMissingMessage(const std::string& typeName, const SceneObject& object) {
    return "expected an object with a " + typeName + ", but \"@" + object.transform().path() + "\" has none";
}

void FieldCodec<ActionList>::read(const Json& j, ActionList& out, ContentReader& r) {
    if (!j.is_array()) return r.expected("a list of calls", j);
    // Starts from an empty list, so reading replaces earlier calls instead of adding to them.
    out = ActionList();
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        // Puts the entry's index in the reader's name path while it is read. Every way out of this
        // loop body has to pop it again.
        r.pushName("[" + std::to_string(i) + "]");
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("call") || !entry["call"].is_string()) {
            r.expected("a call {\"target\": \"@path\", \"call\": \"Type.Operation\", \"arg\": ...}", entry);
            r.popName();
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            if (key != "target" && key != "call" && key != "arg") r.error("unknown key \"" + key + "\" in a call");
        }
        ActionList::Call call;
        const std::string name = entry["call"].get<std::string>();
        call.text = describeJson(entry["target"]) + " " + name;
        const MethodInfo* method = nullptr;
        // SetActive belongs to the object, not to a component, so `call.type` and `call.method`
        // stay null. invoke() recognises it by the null type.
        ArgKind wants = ArgKind::Bool;  // SetActive
        if (name != "SetActive") {
            const size_t dot = name.find('.');
            // A name without a dot gives a null type and so ends in the same error as an unknown
            // type or operation.
            const TypeInfo* type = dot == std::string::npos ? nullptr : r.registry().find(name.substr(0, dot));
            method = type ? type->method(name.substr(dot + 1)) : nullptr;
            if (!type || !method) {
                r.error("unknown operation \"" + name + "\" (expected \"Type.Operation\" or \"SetActive\")");
                r.popName();
                continue;
            }
            call.type = type;
            call.method = method;
            wants = method->argKind;
        }
        if (entry.contains("arg")) {
            const Json& arg = entry["arg"];
            switch (wants) {
                case ArgKind::None: r.error(name + " takes no argument"); break;
                case ArgKind::Int: {
                    // If the read fails, the error is reported and the call is still added with
                    // this default.
                    int v = 0;
                    FieldCodec<int>::read(arg, v, r);
                    call.arg = v;
                    break;
                }
                case ArgKind::Float: {
                    float v = 0;
                    FieldCodec<float>::read(arg, v, r);
                    call.arg = v;
                    break;
                }
                case ArgKind::Bool: {
                    bool v = false;
                    FieldCodec<bool>::read(arg, v, r);
                    call.arg = v;
                    break;
                }
                case ArgKind::String: {
                    std::string v;
                    FieldCodec<std::string>::read(arg, v, r);
                    call.arg = v;
                    break;
                }
                // An empty reference for now; the callback below fills it in, unless the content
                // gave null.
                case ArgKind::Object: call.arg = Ref<SceneObject>(); break;
            }
        } else {
            // With no "arg", a method that wants a value gets the event's own: a Float operation
            // hooked to a slider receives what the event passes to invoke().
            call.passEventValue = wants != ArgKind::None;
        }
        out.add(call);
        // Targets (and object arguments) resolve once every object exists.
        const size_t index = out.calls().size() - 1;
        const Json target = entry["target"];
        const Json arg = entry.contains("arg") ? entry["arg"] : Json();
        // The JSON is captured by copy, but `out` and `r` by reference, so both must stay at their
        // addresses until the reader runs its callbacks.
        r.later([&out, &r, index, target, arg, wants] {
            ActionList::Call& c = out.callAt(index);
            bool none = false;
            if (SceneObject* o = readObjectPath(target, r, none)) c.target = o;
            if (none) r.error("a call needs a target object");
            if (c.target && c.type) {
                bool has = false;
                // Exact match on the TypeInfo pointer: a component registered as a different type
                // does not count, even if its class derives from this one.
                for (const auto& comp : c.target->components()) has = has || comp->type() == c.type;
                if (!has) r.error(componentMissingMessage(c.type->name, *c.target));
            }
            if (wants == ArgKind::Object && !arg.is_null()) {
                bool argNone = false;
                if (SceneObject* o = readObjectPath(arg, r, argNone)) c.arg = Ref<SceneObject>(o);
            }
        });
        r.popName();
    }
}

void ActionList::invoke(const Arg& eventValue) const {
    for (const Call& call : calls_) {
        SceneObject* target = call.target.get();
        if (!target) continue;  // destroyed since the scene was read
        // A copy, because fitArg() may convert it in place; the event value and the stored call
        // must stay as they are.
        Arg arg = call.passEventValue ? eventValue : call.arg;
        if (!call.type) {
            // SetActive does nothing when the event carries something other than a bool.
            if (const bool* on = std::get_if<bool>(&arg)) target->setActive(*on);
            continue;
        }
        for (const auto& c : target->components()) {
            // A component waiting to be destroyed is passed over, so a live one of the same type
            // further on can take the call. Only the first live match is called.
            if (c->type() != call.type || c->isDestroyPending()) continue;
            // A value of the wrong kind, such as a string for a Float method, drops the call
            // silently.
            if (Registry::fitArg(*call.method, arg)) call.method->call(*c, arg);
            break;
        }
    }
    // Listeners added in code run after the content's calls and get the event value unconverted.
    for (const auto& listener : listeners_) listener(eventValue);
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::method(const std::string& n) const {
    for (const auto& m : methods) {
        if (m.name == n) return &m;
    }
    return nullptr;
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
    // Two types under one name would make content ambiguous, and replacing the first would free
    // the TypeInfo its components and the by-type index still point at.
    if (byName_.count(info->name)) {
        throw std::logic_error("component type \"" + info->name + "\" is registered twice");
    }
    // Must come before the move below, which empties `info`. The by-type index does not own the
    // entry; byName_ does.
    byType_[info->cppType] = info.get();
    byName_[info->name] = std::move(info);
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
    const TypeInfo* info = find(name);
    if (!info) return nullptr;
    std::unique_ptr<Component> c = info->create();
    // Without this, invoke() and the target check could not match the component to its type.
    c->type_ = info;
    return c;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    return names;
}

// Int to Float is the one conversion, so 3 becomes 3.0f but a float never narrows to an int. A
// method without an argument accepts any event value.
bool Registry::fitArg(const MethodInfo& method, Arg& arg) {
    const ArgKind have = kindOf(arg);
    if (method.argKind == ArgKind::None) return true;
    if (have == method.argKind) return true;
    if (method.argKind == ArgKind::Float && have == ArgKind::Int) {
        arg = static_cast<float>(std::get<int>(arg));
        return true;
    }
    return false;
}

}  // namespace lurk

namespace lurk {

void FieldCodec<const ObjectTemplate*>::read(const Json& j, const ObjectTemplate*& out, ContentReader& r) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string() || j.get<std::string>().rfind('#', 0) != 0) return r.expected("a template (\"#Name\") or null", j);
    const std::string name = j.get<std::string>().substr(1);
    // Looked up at once, unlike object paths, so the template must already be known to the reader.
    // An unknown name leaves `out` null as well as reporting the error.
    out = r.findTemplate(name);
    if (!out) r.error("no template \"#" + name + "\"");
}

}  // namespace lurk
