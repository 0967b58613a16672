#pragma once
// A scene object: name, tag, layer, active flag, a transform and the components on it.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ref.h"
#include "platform/registry_types.h"
#include "platform/transform.h"

namespace lurk {

class Component;
class Scene;

class SceneObject : public Trackable {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    // The object's own flag, and whether it and all its parents are on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Components. The typed lookups take the first component of that type (or a subtype).
    template <class T>
    T& addComponent();
    Component& addComponent(const std::string& typeName);
    // Takes a component made elsewhere (the scene reader's registry-made ones).
    Component& attach(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation registered under `name` on every component of this object that has it.
    // Returns how many components received it.
    int sendMessage(const std::string& name, const Arg& arg = {});
    // The same on this object and then each of its parents.
    int sendMessageUpwards(const std::string& name, const Arg& arg = {});

    // Marks the object to go at the end of this frame.
    void destroy();
    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;

    Scene& scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the scene
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace lurk

#include "platform/component.h"

namespace lurk {

template <class T>
T& SceneObject::addComponent() {
    return static_cast<T&>(attach(std::make_unique<T>()));
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->isDestroyPending()) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->isDestroyPending()) found.push_back(typed);
    }
    return found;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
        if (T* own = getComponent<T>()) return own;
    }
    for (Transform* child : transform_.children()) {
        if (T* found = child->object().getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->object().getComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace lurk
