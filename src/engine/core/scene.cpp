/*
 * Owns the objects of a scene and takes their components through creation, enabling, first frame,
 * disabling and destruction. A change of activity runs through walkActivation, which updates flags
 * and collects components, and then createThenEnable, which calls their hooks; during a build both
 * wait until join or joinAll. Destruction has two steps: requestDestroy marks and silences, and
 * collectDestroyed later runs the closing hooks and frees the memory. Hooks may call back into the
 * scene, so a flag is changed before its hook is called, and loops that call hooks work on copies,
 * moved-out lists or indexes.
 */
#include "platform/scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/frame_hook_lists.h"
#include "engine/core/scene_file.h"

namespace lurk {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex),
      frameHooks_(std::make_unique<FrameHookLists>()),
      settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

Scene::~Scene() { destroyAll(); }

void Scene::setSettings(const nlohmann::json& settings) { *settings_ = settings; }

// With a build already under way the object stays inactive here, and the join that follows that
// build activates it along with the rest.
SceneObject& Scene::createObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject& object = *objects_.back();
    ++building_;  // no hooks until it is placed
    roots_.push_back(&object);
    if (parent) object.transform().setParent(parent, false);
    --building_;
    if (!isBuilding()) join(object);
    return object;
}

// "Door/Handle" splits into the root name "Door" and the path "Handle" below it. If one root named
// Door has no active Handle, the search goes on to the next root of that name.
SceneObject* Scene::find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != rootName || root->isDestroyPending()) continue;
        SceneObject* found = root;
        if (slash != std::string_view::npos) {
            Transform* t = root->transform().find(nameOrPath.substr(slash + 1));
            found = t ? &t->object() : nullptr;
        }
        if (found && found->activeInHierarchy()) return found;
    }
    // A path has to start at a root, so the search through all objects below is for plain names.
    if (slash != std::string_view::npos) return nullptr;
    // A plain name finds the first active object of that name anywhere.
    for (const auto& object : objects_) {
        if (object->name() == nameOrPath && object->activeInHierarchy() && !object->isDestroyPending()) return object.get();
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& object : objects_) {
        if (object->tag() == tag && object->activeInHierarchy() && !object->isDestroyPending()) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects_) {
        if (object->tag() == tag && object->activeInHierarchy() && !object->isDestroyPending()) found.push_back(object.get());
    }
    return found;
}

void Scene::addTemplate(std::unique_ptr<ObjectTemplate> objectTemplate) { templates_.push_back(std::move(objectTemplate)); }

const ObjectTemplate* Scene::findTemplate(const std::string& name) const {
    for (const auto& t : templates_) {
        if (t->name() == name) return t.get();
    }
    return nullptr;
}

// The copy is placed before join, so its onCreate and onEnable hooks already see the final
// position and rotation.
SceneObject& Scene::instantiate(const ObjectTemplate& objectTemplate, const vec3& position, const quat& rotation,
                                Transform* parent) {
    SceneObject& root = buildFromTemplate(*this, objectTemplate, parent);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    join(root);
    return root;
}

// Erasing first keeps an object from being listed twice; one that was already a root moves to the
// end.
void Scene::setRoot(SceneObject& object, bool isRoot) {
    std::erase(roots_, &object);
    if (isRoot) roots_.push_back(&object);
}

void Scene::join(SceneObject& root) { applyActivation(root); }

// All roots feed the same two lists, so onCreate has run across the whole scene before the first
// onEnable. The roots are copied because a hook may add or remove some.
void Scene::joinAll() {
    if (isBuilding()) {
        return;
    }
    std::vector<Component*> toCreate, toEnable;
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots) {
        walkActivation(*root, true, toCreate, toEnable);
    }
    createThenEnable(toCreate, toEnable);
}

void Scene::attachComponent(Component& component) {
    // This rising number is the order by which FrameHookLists sorts its entries.
    component.order_ = componentsAdded_++;
    components_.push_back(&component);
    // A component added during a build or to an inactive object gets its onCreate later, when
    // walkActivation finds the object turning active.
    if (isBuilding() || !component.object().activeInHierarchy()) return;
    component.created_ = true;
    component.onCreate();
    // The state is worked out afresh here, since onCreate may have disabled or destroyed the
    // component.
    applyEnabled(component);
}

void Scene::walkActivation(SceneObject& object, bool parentActive, std::vector<Component*>& toCreate,
                           std::vector<Component*>& toEnable) {
    const bool active = object.activeSelf() && parentActive && !object.isDestroyPending();
    // If this object's state is unchanged, so is what its children inherit, and the whole subtree
    // can be skipped.
    if (active == object.activeInHierarchy()) return;
    object.activeInHierarchy_ = active;
    const auto& components = object.components();
    // An index, with the size read again each turn, because onDisable may attach a component and
    // move the vector's storage.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (active) {
            if (!c.created_) toCreate.push_back(&c);
            // Disabled components are collected too; applyEnabled sorts them out once the creation
            // hooks have run.
            toEnable.push_back(&c);
        } else {
            if (c.activeAndEnabled_) {
                // Cleared before onDisable, so that a hook leading back into applyEnabled finds
                // the change already made and is not called twice.
                c.activeAndEnabled_ = false;
                noteRunning(c);
                c.onDisable();
            }
            c.stopAll();
        }
    }
    // Copied because a hook may move children to another parent during the walk.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) walkActivation(child->object(), active, toCreate, toEnable);
}

void Scene::applyActivation(SceneObject& root) {
    if (isBuilding()) return;
    const Transform* parent = root.transform().parent();
    const bool parentActive = parent ? parent->object().activeInHierarchy() : true;
    std::vector<Component*> toCreate, toEnable;
    walkActivation(root, parentActive, toCreate, toEnable);
    createThenEnable(toCreate, toEnable);
}

void Scene::createThenEnable(const std::vector<Component*>& toCreate, const std::vector<Component*>& toEnable) {
    // Every creation hook runs before any enable hook.
    for (Component* c : toCreate) {
        // Checked again because an earlier onCreate in this loop may have created this component
        // through a nested activation, switched its object off or asked for its destruction.
        if (!c->created_ && c->object().activeInHierarchy() && !c->isDestroyPending()) {
            c->created_ = true;
            c->onCreate();
        }
    }
    for (Component* c : toEnable) applyEnabled(*c);
}

// Compares the state the component should have with the one it has and calls a hook just on a
// difference, so repeated calls do no harm.
void Scene::applyEnabled(Component& component) {
    if (isBuilding()) return;
    const bool now = component.enabled_ && component.object().activeInHierarchy() && !component.destroyPending_;
    if (now == component.activeAndEnabled_) return;
    component.activeAndEnabled_ = now;
    noteRunning(component);
    if (now) {
        if (!component.firstFrameDone_) queueFirstFrame(component);
        component.onEnable();
    } else {
        component.onDisable();
    }
}

// Has to follow each change of activeAndEnabled_ or destroyPending_, or the per-frame lists would
// fall out of step with the component.
void Scene::noteRunning(Component& component) {
    if (component.isRunning()) {
        frameHooks_->enter(component);
    } else {
        frameHooks_->leave(component);
    }
}

void Scene::queueFirstFrame(Component& component) {
    if (component.queuedForFirstFrame_) return;
    component.queuedForFirstFrame_ = true;
    firstFrameQueue_.push_back(&component);
}

void Scene::runFirstFrames() {
    // A first-frame hook that switches other objects on gives them their first frame now too.
    while (!firstFrameQueue_.empty()) {
        // The queue is moved out so that components queued by a hook collect in a fresh list,
        // which the outer loop takes up next.
        std::vector<Component*> batch = std::move(firstFrameQueue_);
        firstFrameQueue_.clear();
        for (Component* c : batch) {
            c->queuedForFirstFrame_ = false;
            // A component switched off while waiting is dropped without being marked done, so
            // applyEnabled queues it again when it is next enabled.
            if (c->firstFrameDone_ || !c->activeAndEnabled_ || c->destroyPending_) continue;
            c->firstFrameDone_ = true;
            // Entered before the hook, so if onFirstFrame switches its own component off, the
            // leave comes after the enter.
            frameHooks_->enter(*c);
            c->onFirstFrame();
        }
    }
}

void Scene::markDestroyed(SceneObject& object, std::vector<SceneObject*>& marked) {
    object.destroyPending_ = true;
    marked.push_back(&object);
    // Like its hooks, a doomed component's sequences stop now, not at the end of the frame.
    for (const auto& c : object.components()) {
        c->destroyPending_ = true;
        noteRunning(*c);
        c->stopAll();
    }
    for (Transform* child : object.transform().children()) markDestroyed(child->object(), marked);
}

void Scene::requestDestroy(SceneObject& object) {
    if (object.isDestroyPending()) return;
    // Every marked object is queued, not just the top one: a child moved out of the tree before
    // the frame ends still goes (the ones still in it are gone by their turn).
    markDestroyed(object, destroyObjects_);
}

void Scene::requestDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    noteRunning(component);
    component.stopAll();
    destroyComponents_.push_back(&component);
}

// Runs the closing hooks in a fixed order: onDisable if it was active, then onDestroy if onCreate
// ever ran. A second call finds the component no longer alive and does nothing.
void Scene::endComponent(Component& component) {
    if (!component.isAlive()) return;
    if (component.activeAndEnabled_) {
        component.activeAndEnabled_ = false;
        noteRunning(component);
        component.onDisable();
    }
    component.stopAll();
    if (component.created_) component.onDestroy();
    component.stopAll();  // onDestroy may have started one
    component.endLife();
}

namespace {
void collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) collectTree(child->object(), out);
}
}  // namespace

void Scene::collectDestroyed() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    // Keeps removed components allocated until this function returns, because the sweeps below
    // still read isAlive through raw pointers to them.
    std::vector<std::unique_ptr<Component>> removedComponents;
    // Repeats because onDisable and onDestroy may request further destruction, which is then
    // finished in the same call.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) {
            if (!c->isAlive() || c->object().isDestroyPending()) continue;  // goes with its object
            endComponent(*c);
            // Looked up after endComponent, whose hooks may have changed the object's component
            // list.
            auto& owned = c->object_->components_;
            auto it = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
            removedComponents.push_back(std::move(*it));
            owned.erase(it);
        }
        std::vector<SceneObject*> objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (SceneObject* root : objects) {
            if (!root->isAlive()) continue;
            std::vector<SceneObject*> tree;
            collectTree(*root, tree);
            // The whole tree turns inactive before the first closing hook runs, so searches made
            // by those hooks no longer find any part of it.
            for (SceneObject* o : tree) o->activeInHierarchy_ = false;
            for (SceneObject* o : tree) {
                for (size_t i = 0; i < o->components_.size(); ++i) endComponent(*o->components_[i]);
            }
            // Objects end after every component in the tree has, so an onDestroy hook can still
            // reach its object and its relatives.
            for (SceneObject* o : tree) o->endLife();
            if (Transform* parent = root->transform_.parent_) {
                std::erase(parent->children_, &root->transform_);
                root->transform_.parent_ = nullptr;
            }
        }
    }
    frameHooks_->tidyAll();
    // Dead objects stay allocated until objects_ is swept below, so their pointers still compare.
    std::erase_if(roots_, [](SceneObject* o) { return !o->isAlive(); });
    // This queue and components_ are swept before objects_, because freeing an object frees the
    // components it owns.
    std::erase_if(firstFrameQueue_, [](Component* c) { return !c->isAlive(); });
    std::erase_if(components_, [](Component* c) { return !c->isAlive(); });
    std::erase_if(objects_, [](const auto& o) { return !o->isAlive(); });
}

// Uses the normal destruction path, so closing hooks run here too. Templates are cleared last,
// which lets those hooks still find them.
void Scene::destroyAll() {
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots) requestDestroy(*root);
    collectDestroyed();
    templates_.clear();
}

}  // namespace lurk
