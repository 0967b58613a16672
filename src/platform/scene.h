#pragma once
// The scene: the world of objects now loaded. Finds by name and tag see active objects only;
// a child lookup from a known parent (Transform::find) sees inactive ones too.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace lurk {

class Engine;
class FrameHookLists;

// A stored object tree copied at run time. Its content is kept as read from the scene file and
// rebuilt on each copy, so every copy starts exactly as the template was written.
class ObjectTemplate {
public:
    ObjectTemplate(std::string name, std::string file, std::shared_ptr<const nlohmann::json> content)
        : name_(std::move(name)), file_(std::move(file)), content_(std::move(content)) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& content() const { return *content_; }

private:
    std::string name_;
    std::string file_;
    std::shared_ptr<const nlohmann::json> content_;
};

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new, active, empty object (under `parent` if given); its components get their creation
    // hooks as they are added.
    SceneObject& createObject(const std::string& name, Transform* parent = nullptr);

    // By name, or by path from a root ("House/Door1"); active objects only.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;

    const ObjectTemplate* findTemplate(const std::string& name) const;
    SceneObject& instantiate(const ObjectTemplate& objectTemplate, const vec3& position, const quat& rotation,
                             Transform* parent = nullptr);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // The file's "settings" section (navigation and the like); an empty object when it has none.
    const nlohmann::json& settings() const { return *settings_; }
    void setSettings(const nlohmann::json& settings);
    size_t objectCount() const { return objects_.size(); }
    // Go up by one for every change of any transform's placement (or parent), and of any parent.
    uint64_t transformChanges() const { return transformChanges_; }
    uint64_t hierarchyChanges() const { return hierarchyChanges_; }
    void noteTransformChange() { ++transformChanges_; }
    void noteHierarchyChange() { ++hierarchyChanges_; }

private:
    // Engine side, through EngineSide (engine/core/engine_side.h).
    friend class EngineSide;
    void addTemplate(std::unique_ptr<ObjectTemplate> objectTemplate);
    // While building, objects and components get no hooks; join() then brings a built tree to
    // life (every onCreate, then every onEnable), and joinAll() every root of a loaded scene as one.
    void beginBuild() { ++building_; }
    void endBuild() { --building_; }
    bool isBuilding() const { return building_ > 0; }
    void join(SceneObject& root);
    void joinAll();
    void runFirstFrames();
    // The per-frame hooks' passes run over these; rarer calls (focus, pause) over every component.
    FrameHookLists& frameHooks() { return *frameHooks_; }
    template <class Hook>
    void forEachRunning(Hook&& hook);
    void collectDestroyed();  // end of frame
    void destroyAll();        // unload
    // Told by objects, transforms and components.
    void attachComponent(Component& component);
    void applyActivation(SceneObject& root);
    void applyEnabled(Component& component);
    void requestDestroy(SceneObject& object);
    void requestDestroy(Component& component);
    void setRoot(SceneObject& object, bool isRoot);

    void walkActivation(SceneObject& object, bool parentActive, std::vector<Component*>& toCreate,
                        std::vector<Component*>& toEnable);
    void createThenEnable(const std::vector<Component*>& toCreate, const std::vector<Component*>& toEnable);
    void markDestroyed(SceneObject& object, std::vector<SceneObject*>& marked);
    void noteRunning(Component& component);  // after any change to what isRunning() reads
    void queueFirstFrame(Component& component);
    void endComponent(Component& component);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    int building_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // every component, in the order they were added
    uint64_t componentsAdded_ = 0;
    std::unique_ptr<FrameHookLists> frameHooks_;
    std::vector<Component*> firstFrameQueue_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::unique_ptr<ObjectTemplate>> templates_;
    std::unique_ptr<nlohmann::json> settings_;
    uint64_t transformChanges_ = 0;
    uint64_t hierarchyChanges_ = 0;
};

template <class T>
T* Scene::findComponent() const {
    for (Component* c : components_) {
        if (auto* typed = dynamic_cast<T*>(c); typed && c->object().activeInHierarchy() && !c->isDestroyPending()) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findComponents() const {
    std::vector<T*> found;
    for (Component* c : components_) {
        if (auto* typed = dynamic_cast<T*>(c); typed && c->object().activeInHierarchy() && !c->isDestroyPending()) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class Hook>
void Scene::forEachRunning(Hook&& hook) {
    // Components added during the pass wait for their first frame, so the count is fixed here.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->isRunning()) hook(*c);
    }
}

}  // namespace lurk
