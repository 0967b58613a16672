#pragma once
// The registry: every component type, its content fields and its bindable operations, described
// beside its class.
//
//   void GameControll::describe(Describe<GameControll>& d) {
//       d.field("lifeCount", &GameControll::lifeCount)
//        .field("player", &GameControll::player)
//        .method("PauseGame", &GameControll::PauseGame)
//        .method("MainMenuExit", &GameControll::MainMenuExit);   // one int argument
//   }
//   registry.add<GameControll>("GameControll");
//
// Scene files set fields by name; action lists and named messages call operations by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/registry_types.h"
#include "platform/scene_object.h"

namespace lurk {

class Assets;
class ObjectTemplate;
class Registry;
using Json = nlohmann::json;

// What a field reader can ask of the scene being read. Errors are located by the reader: it adds
// the file, the object path and the field.
class ContentReader {
public:
    virtual ~ContentReader() = default;
    virtual void error(const std::string& message) = 0;
    // Runs `resolve` once every object of the file exists, with this field's location.
    virtual void later(std::function<void()> resolve) = 0;
    // "@Canvas/PausePanel" without the '@'; null if there is none.
    virtual SceneObject* findObject(const std::string& path) = 0;
    virtual const ObjectTemplate* findTemplate(const std::string& name) = 0;
    virtual const Registry& registry() = 0;
    virtual Assets& assets() = 0;
    // For nested values: "waypoints[2]".
    virtual void pushName(const std::string& part) = 0;
    virtual void popName() = 0;

    void expected(const char* what, const Json& got);
};

std::string describeJson(const Json& value);  // "\"fast\"", "a list", "null"

// How a field of type T is read from content. Specialised per type.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static void read(const Json& j, int& out, ContentReader& r);
};
template <>
struct FieldCodec<float> {
    static void read(const Json& j, float& out, ContentReader& r);
};
template <>
struct FieldCodec<bool> {
    static void read(const Json& j, bool& out, ContentReader& r);
};
template <>
struct FieldCodec<std::string> {
    static void read(const Json& j, std::string& out, ContentReader& r);
};

// A field of an enumeration, written as one of a fixed set of names; anything else is an error
// that lists them ("expected \"point\", \"spot\" or \"directional\"").
template <class T, size_t N>
void readNamedValue(const Json& j, const std::pair<const char*, T> (&names)[N], T& out, ContentReader& r) {
    for (const auto& [name, value] : names) {
        if (j == name) {
            out = value;
            return;
        }
    }
    std::string expected;
    for (size_t i = 0; i < N; ++i) {
        expected += i == 0 ? "" : i + 1 == N ? " or " : ", ";
        expected += '"' + std::string(names[i].first) + '"';
    }
    r.expected(expected.c_str(), j);
}
template <>
struct FieldCodec<vec2> {
    static void read(const Json& j, vec2& out, ContentReader& r);
};
template <>
struct FieldCodec<vec3> {
    static void read(const Json& j, vec3& out, ContentReader& r);
};
template <>
struct FieldCodec<vec4> {
    static void read(const Json& j, vec4& out, ContentReader& r);
};
template <>
struct FieldCodec<ActionList> {
    static void read(const Json& j, ActionList& out, ContentReader& r);
};

// Scene-object references: "@path" (or null for none), resolved once all objects exist.
SceneObject* readObjectPath(const Json& j, ContentReader& r, bool& isNone);

template <>
struct FieldCodec<Ref<SceneObject>> {
    static void read(const Json& j, Ref<SceneObject>& out, ContentReader& r) {
        r.later([&out, j, &r] {
            bool none = false;
            if (SceneObject* o = readObjectPath(j, r, none)) out = o;
        });
    }
};
template <>
struct FieldCodec<Ref<Transform>> {
    static void read(const Json& j, Ref<Transform>& out, ContentReader& r) {
        r.later([&out, j, &r] {
            bool none = false;
            if (SceneObject* o = readObjectPath(j, r, none)) out = &o->transform();
        });
    }
};
std::string componentMissingMessage(const std::string& typeName, const SceneObject& object);
std::string typeNameOf(const std::type_info& type, const Registry& registry);

// A reference to a component: "@path" takes the component of that type on the object.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(const Json& j, Ref<C>& out, ContentReader& r) {
        r.later([&out, j, &r] {
            bool none = false;
            SceneObject* o = readObjectPath(j, r, none);
            if (!o) return;
            if (C* c = o->getComponent<C>()) {
                out = c;
            } else {
                r.error(componentMissingMessage(typeNameOf(typeid(C), r.registry()), *o));
            }
        });
    }
};

// A template: "#Name"; null for none.
template <>
struct FieldCodec<const ObjectTemplate*> {
    static void read(const Json& j, const ObjectTemplate*& out, ContentReader& r);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, ContentReader& r) {
        if (!j.is_array()) return r.expected("a list", j);
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            r.pushName("[" + std::to_string(i) + "]");
            FieldCodec<T>::read(j[i], out[i], r);
            r.popName();
        }
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, ContentReader&)> read;
};

struct MethodInfo {
    std::string name;
    ArgKind argKind = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // The type overrides Component::onRenderImage: a camera on its object draws offscreen and
    // hands its picture through the component (an image effect). Known from the type itself.
    bool rendersImage = false;
    // The per-frame hooks (FrameHookBits) the type overrides; the frame calls no other on it.
    uint8_t frameHooks = kEveryFrameHook;

    const FieldInfo* field(const std::string& n) const;
    const MethodInfo* method(const std::string& n) const;
};

template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    Describe& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, [member](Component& c, const Json& j, ContentReader& r) {
                                    FieldCodec<M>::read(j, static_cast<T&>(c).*member, r);
                                }});
        return *this;
    }

    // A size: refused at load unless above zero (every part of a vector).
    template <class M, class C>
    Describe& positiveField(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, [member](Component& c, const Json& j, ContentReader& r) {
                                    M& value = static_cast<T&>(c).*member;
                                    FieldCodec<M>::read(j, value, r);
                                    if (!isPositive(value)) r.expected("a size above 0", j);
                                }});
        return *this;
    }

    // A field set through a setter that keeps it in range.
    template <class C, class A>
    Describe& property(const char* name, void (C::*setter)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Plain = std::remove_cvref_t<A>;
        info_.fields.push_back({name, [setter](Component& c, const Json& j, ContentReader& r) {
                                    Plain value{};
                                    FieldCodec<Plain>::read(j, value, r);
                                    (static_cast<T&>(c).*setter)(value);
                                }});
        return *this;
    }

    template <class C>
    Describe& method(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods.push_back(
            {name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class C, class A>
    Describe& method(const char* name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Plain = std::remove_cvref_t<A>;
        info_.methods.push_back({name, argKindFor<Plain>(), [fn](Component& c, const Arg& arg) {
                                     (static_cast<T&>(c).*fn)(argAs<Plain>(arg));
                                 }});
        return *this;
    }

private:
    static bool isPositive(float v) { return v > 0.0f; }
    static bool isPositive(const vec2& v) { return v.x > 0.0f && v.y > 0.0f; }
    static bool isPositive(const vec3& v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; }

    template <class A>
    static constexpr ArgKind argKindFor() {
        if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else if constexpr (std::is_same_v<A, SceneObject*> || std::is_same_v<A, Ref<SceneObject>>) return ArgKind::Object;
        else static_assert(sizeof(A) == 0, "an operation takes no argument or one int, float, bool, string or object");
    }
    template <class A>
    static A argAs(const Arg& arg) {
        if constexpr (std::is_same_v<A, SceneObject*>) return std::get<Ref<SceneObject>>(arg).get();
        else return std::get<A>(arg);
    }

    TypeInfo& info_;
};

template <class T>
constexpr bool overridesRenderImage() {
    return !std::is_same_v<decltype(&T::onRenderImage), void (Component::*)(RenderTexture&, RenderTexture&)>;
}

template <class T>
constexpr uint8_t frameHooksOf() {
    using Plain = void (Component::*)();
    uint8_t hooks = 0;
    if (!std::is_same_v<decltype(&T::onPhysicsTick), Plain>) hooks |= kPhysicsTickHook;
    if (!std::is_same_v<decltype(&T::onFrame), Plain>) hooks |= kFrameHook;
    if (!std::is_same_v<decltype(&T::onLateFrame), Plain>) hooks |= kLateFrameHook;
    if (!std::is_same_v<decltype(&T::onGui), Plain>) hooks |= kGuiHook;
    return hooks;
}

class Registry {
public:
    template <class T>
    void add(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cppType = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->rendersImage = overridesRenderImage<T>();
        info->frameHooks = frameHooksOf<T>();
        Describe<T> d(*info);
        T::describe(d);
        insert(std::move(info));
    }
    // A type with no content fields or operations.
    template <class T>
    void addPlain(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cppType = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->rendersImage = overridesRenderImage<T>();
        info->frameHooks = frameHooksOf<T>();
        insert(std::move(info));
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(const std::type_info& type) const;
    std::unique_ptr<Component> create(const std::string& name) const;
    std::vector<std::string> typeNames() const;

    // Converts `arg` to what `method` takes (an int for a float operation is widened); false when
    // it cannot.
    static bool fitArg(const MethodInfo& method, Arg& arg);

private:
    void insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace lurk
