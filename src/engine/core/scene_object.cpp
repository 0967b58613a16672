/*
 * Gives an object its components, its own active flag and its messages. Whatever concerns the
 * scene as a whole, such as activation, attachment and destruction, is passed on to EngineSide. A
 * component made by type name and one handed in ready-made both go through attach, so they get the
 * same setup.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "platform/content_error.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace lurk {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    EngineSide::applyActivation(scene_, *this);
}

Component& SceneObject::addComponent(const std::string& typeName) {
    std::unique_ptr<Component> component = scene_.engine().registry().create(typeName);
    if (!component) throw ContentError("no component type \"" + typeName + "\"");
    return attach(std::move(component));
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // A component that arrives without a type is looked up by its typeid. If the registry has
    // none, type_ stays null and sendMessage skips the component.
    if (!c.type_) c.type_ = scene_.engine().registry().find(typeid(c));
    if (c.type_) c.frameHooks_ = c.type_->frameHooks;
    components_.push_back(std::move(component));
    EngineSide::attachComponent(scene_, c);
    return c;
}

int SceneObject::sendMessage(const std::string& name, const Arg& arg) {
    int received = 0;
    // By index, with the size read again each turn: a called method may add components, which can
    // reallocate the vector, and those added are reached by this same send.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.isDestroyPending() || !c.type()) continue;
        const MethodInfo* method = c.type()->method(name);
        if (!method) continue;
        // A fresh copy for each receiver, so fitting the argument to one method does not alter
        // what the next one gets.
        Arg fitted = arg;
        if (!Registry::fitArg(*method, fitted)) {
            scene_.engine().log().write("SendMessage " + name + " on " + transform_.path() + ": " + c.type()->name +
                                        "." + name + " takes " + argKindName(method->argKind) + ", not " +
                                        argKindName(kindOf(arg)));
            continue;
        }
        method->call(c, fitted);
        ++received;
    }
    return received;
}

int SceneObject::sendMessageUpwards(const std::string& name, const Arg& arg) {
    int received = 0;
    // The parent is read after the object's own methods have run, so a method that moves the
    // object to another parent redirects the rest of the climb.
    for (Transform* t = &transform_; t; t = t->parent()) received += t->object().sendMessage(name, arg);
    return received;
}

void SceneObject::destroy() { EngineSide::requestDestroy(scene_, *this); }

}  // namespace lurk
