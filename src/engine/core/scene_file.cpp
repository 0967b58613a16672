/*
 * Builds live objects from a parsed scene document, or from one template while the game runs.
 * SceneFileReader walks the JSON recursively, creates objects and components, and gathers problems
 * instead of stopping at the first. References are put off with later() and resolved by runPending
 * once everything has been read, so they may point forward in the file. The work is done between
 * beginBuild and endBuild, which holds back the components' hooks. readSceneDocument also builds
 * each template once in a scratch scene and then throws all problems as one ContentError, while
 * buildFromTemplate logs unresolved references and goes on.
 */
#include "engine/core/scene_file.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/content_problems.h"
#include "engine/core/engine.h"
#include "engine/core/engine_side.h"
#include "engine/render/render_settings.h"
#include "platform/content_error.h"
#include "platform/registry.h"
#include "platform/whole_file.h"

namespace lurk {

namespace {

// A copy of a template being read: its root, and the root's name as the template wrote it.
struct TemplateCopy {
    // Null until the copy has been read completely; references waiting in the queue share this
    // record and see the root once it is filled in.
    SceneObject* root = nullptr;
    std::string name;
};

// Keeps its place in two parts while it reads: objectPath_ for the object and names_ for the field
// inside it. Each error is reported at that place, so code that moves on has to set or restore
// both.
class SceneFileReader : public ContentReader {
public:
    SceneFileReader(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

    // ---- ContentReader ----
    void error(const std::string& message) override {
        // Recorded, not thrown, so one load reports every problem it meets. An empty object path
        // means the fault lies in the document outside its objects.
        errors_.push_back(
            contentProblemLine(file_, objectPath_.empty() ? kSceneItself : objectPath_, fieldPath(), message));
    }
    void later(std::function<void()> resolve) override {
        // Path and names are copied because reading will have moved on by the time this is
        // resolved, and an error must still name the field that held the reference.
        pending_.push_back({objectPath_, names_, currentInstance_, std::move(resolve)});
    }
    // Looks inside the template copy being resolved first, then among the scene's roots. In a copy
    // whose template names its root "Door", "Door/Handle" therefore finds that copy's own handle,
    // even when the scene has another Door.
    SceneObject* findObject(const std::string& path) override {
        const size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        auto below = [&rest](SceneObject* root) -> SceneObject* {
            Transform* t = rest.empty() ? &root->transform() : root->transform().find(rest);
            return t ? &t->object() : nullptr;
        };
        if (instance_.root && instance_.name == rootName) {
            if (SceneObject* found = below(instance_.root)) return found;
        }
        // For the trial build of templates this is the real scene, so a reference that leaves the
        // copy is checked against the objects that will be there.
        const Scene& where = lookupScene_ ? *lookupScene_ : scene_;
        for (SceneObject* root : where.roots()) {
            if (root->name() != rootName || root->isDestroyPending() || root == instance_.root) continue;
            if (SceneObject* found = below(root)) return found;
        }
        return nullptr;
    }
    const ObjectTemplate* findTemplate(const std::string& name) override {
        // The scratch scene holds no templates of its own, so during the trial build they come
        // from the lookup scene.
        if (const ObjectTemplate* t = scene_.findTemplate(name)) return t;
        return lookupScene_ ? lookupScene_->findTemplate(name) : nullptr;
    }
    const Registry& registry() override { return scene_.engine().registry(); }
    Assets& assets() override { return scene_.engine().assets(); }
    void pushName(const std::string& part) override { names_.push_back(part); }
    void popName() override { names_.pop_back(); }

    // ---- Reading ----
    void setLookupScene(const Scene* scene) { lookupScene_ = scene; }

    // Creates one object and, by recursion, its children. Returns null just when the JSON is not
    // an object; for other faults it records an error and carries on, so that faults further in
    // are found in the same load. `where` names the place until the object's own name is known.
    SceneObject* readObject(const Json& j, Transform* parent, const std::string& where) {
        const std::string savedPath = objectPath_;
        if (!j.is_object()) {
            objectPath_ = where;
            expected("an object", j);
            objectPath_ = savedPath;
            return nullptr;
        }
        std::string name;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            objectPath_ = where;
            names_ = {"name"};
            expected("a non-empty string", j.contains("name") ? j["name"] : Json());
            names_.clear();
            // A placeholder, so the rest of a nameless object can still be read and checked.
            name = "?";
        } else {
            name = j["name"].get<std::string>();
        }
        // A Door under Room is reported as "Room/Door"; the root of template Lamp, if named Bulb
        // and built without a parent, as "#Lamp:Bulb".
        objectPath_ = parent ? parent->path() + "/" + name : (instancePrefix_ + name);

        SceneObject* object = nullptr;
        if (j.contains("template")) {
            object = instantiateTemplate(j["template"], parent);
            if (object) object->setName(name);
        }
        // Also reached when the template failed, so that the remaining keys are applied to a plain
        // object and checked.
        if (!object) object = &scene_.createObject(name, parent);

        for (const auto& [key, value] : j.items()) {
            names_ = {key};
            // Known keys that are handled outside this loop; the empty branch keeps them from
            // being reported as unknown.
            if (key == "name" || key == "template" || key == "components" || key == "children") {
            } else if (key == "tag") {
                std::string tag;
                FieldCodec<std::string>::read(value, tag, *this);
                object->setTag(tag);
            } else if (key == "layer") {
                int layer = 0;
                FieldCodec<int>::read(value, layer, *this);
                if (layer < 0 || layer > 31) error("expected a layer from 0 to 31, got " + describeJson(value));
                object->setLayer(layer);
            } else if (key == "active") {
                bool active = true;
                FieldCodec<bool>::read(value, active, *this);
                object->setActive(active);
            } else if (key == "position") {
                vec3 p{0.0f};
                FieldCodec<vec3>::read(value, p, *this);
                object->transform().setLocalPosition(p);
            } else if (key == "rotation") {
                vec3 r{0.0f};
                FieldCodec<vec3>::read(value, r, *this);
                object->transform().setLocalEulerAngles(r);
            } else if (key == "scale") {
                vec3 s{1.0f};
                FieldCodec<vec3>::read(value, s, *this);
                object->transform().setLocalScale(s);
            } else {
                error("unknown key (expected name, tag, layer, active, position, rotation, scale, template, "
                      "components or children)");
            }
        }
        names_.clear();

        if (j.contains("components")) {
            // Components, and after them children, are read once the simple keys are done,
            // whatever their order in the file.
            const Json& components = j["components"];
            if (!components.is_array()) {
                names_ = {"components"};
                expected("a list of components", components);
                names_.clear();
            } else {
                const bool isCopy = j.contains("template");
                for (size_t i = 0; i < components.size(); ++i) readComponent(components[i], *object, i, isCopy);
            }
        }
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array()) {
                names_ = {"children"};
                expected("a list of objects", children);
                names_.clear();
            } else {
                const std::string here = objectPath_;
                for (size_t i = 0; i < children.size(); ++i) {
                    // The place passed on, such as "Room/Door/children[0]", is used for a child
                    // that has no usable name.
                    readObject(children[i], &object->transform(), here + "/children[" + std::to_string(i) + "]");
                }
            }
        }
        objectPath_ = savedPath;
        return object;
    }

    // Builds a copy of the template named by a text such as "#Lamp", under `parent` if there is
    // one. Returns null after recording an error if the text lacks the '#', the template is
    // unknown, the nesting is too deep or its content is not an object.
    SceneObject* instantiateTemplate(const Json& value, Transform* parent) {
        const std::string text = value.is_string() ? value.get<std::string>() : "";
        if (text.rfind('#', 0) != 0) {
            names_ = {"template"};
            expected("a template name (\"#Name\")", value);
            names_.clear();
            return nullptr;
        }
        const ObjectTemplate* t = findTemplate(text.substr(1));
        if (!t) {
            names_ = {"template"};
            error("no template \"" + text + "\"");
            names_.clear();
            return nullptr;
        }
        // The count rises for each template opened while another is still being read, so the
        // seventeenth level is refused. Without this limit a template that contains itself would
        // recurse without end.
        if (++templateDepth_ > 16) {
            error("templates nest more than 16 deep (does \"" + text + "\" contain itself?)");
            --templateDepth_;
            return nullptr;
        }
        // References inside a copy resolve within the copy first, once the whole file is read.
        auto instance = std::make_shared<TemplateCopy>();
        // The outer copy is set aside and put back below, so references read after a nested copy
        // belong to the outer one again.
        std::shared_ptr<TemplateCopy> outerInstance = std::exchange(currentInstance_, instance);
        const std::string savedPrefix = instancePrefix_;
        instancePrefix_ = "#" + t->name() + ":";
        SceneObject* root = readObject(t->content(), parent, instancePrefix_);
        // Paths inside the template name its root as written, even if the copy is renamed.
        instance->root = root;
        // When a template's content is itself a copy of another template, both records share one
        // root, but each keeps the name its own template gave it.
        instance->name = root ? root->name() : "";
        currentInstance_ = std::move(outerInstance);
        instancePrefix_ = savedPrefix;
        --templateDepth_;
        return root;
    }

    // On a template copy, a component of a type the copy already has sets fields on that one
    // (the first of the type) instead of adding a second: a door copy with its own key.
    void readComponent(const Json& j, SceneObject& object, size_t index, bool onCopy) {
        names_ = {"components[" + std::to_string(index) + "]"};
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            expected("a component {\"type\": \"TypeName\", ...}", j);
            names_.clear();
            return;
        }
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = registry().find(typeName);
        if (!type) {
            names_.push_back("type");
            error("unknown component type \"" + typeName + "\"");
            names_.clear();
            return;
        }
        Component* existing = nullptr;
        if (onCopy) {
            // Entries are matched by type alone, so two entries of the same type on a copy both
            // set fields on the first such component.
            for (const auto& c : object.components()) {
                if (c->type() == type) {
                    existing = c.get();
                    break;
                }
            }
        }
        // Scene::attachComponent calls no hook during a build, so the fields below are set before
        // onCreate sees them.
        Component& component = existing ? *existing : object.attach(type->create());
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            names_ = {typeName + "." + key};
            if (key == "enabled") {
                bool enabled = true;
                FieldCodec<bool>::read(value, enabled, *this);
                component.setEnabled(enabled);
                continue;
            }
            const FieldInfo* field = type->field(key);
            if (!field) {
                // The message lists the type's real field names, so a misspelt key can be
                // corrected from the error alone.
                std::string known;
                for (const FieldInfo& f : type->fields) known += (known.empty() ? "" : ", ") + f.name;
                error("no such field (" + typeName + " has " + (known.empty() ? "no fields" : known) + ")");
                continue;
            }
            // A field that refers to another object can use later() here, since its target may not
            // have been read yet.
            field->read(component, value, *this);
        }
        names_.clear();
    }

    // Call after all reading, when every object exists and each TemplateCopy has its root. The
    // list is moved out first, so a resolver that calls later() adds to a new list and does not
    // disturb this loop.
    void runPending() {
        std::vector<Pending> pending = std::move(pending_);
        pending_.clear();
        const std::string savedPath = objectPath_;
        for (Pending& p : pending) {
            objectPath_ = p.objectPath;
            names_ = p.names;
            // Copied at this point and not when the reference was queued, because the root was
            // still null then.
            instance_ = p.instance ? *p.instance : TemplateCopy{};
            p.resolve();
        }
        // Cleared so that later lookups do not search the last copy first.
        instance_ = {};
        objectPath_ = savedPath;
        names_.clear();
    }

    void takeErrors(SceneFileReader& other) {
        errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
        other.errors_.clear();
    }

    const std::vector<std::string>& errors() const { return errors_; }

    // Joins the messages one to a line, so a single ContentError carries them all.
    void throwIfErrors() const {
        if (errors_.empty()) return;
        std::string all;
        for (const std::string& e : errors_) all += (all.empty() ? "" : "\n") + e;
        throw ContentError(all);
    }

private:
    struct Pending {
        std::string objectPath;
        std::vector<std::string> names;
        std::shared_ptr<TemplateCopy> instance;  // the template copy it was written in, if any
        std::function<void()> resolve;
    };

    // Folds the names together from the outermost inwards.
    std::string fieldPath() const {
        std::string path;
        for (const std::string& n : names_) path = placeIn(path, n);
        return path;
    }

    Scene& scene_;
    // Null except during the trial build of templates, when it points to the scene that declares
    // them.
    const Scene* lookupScene_ = nullptr;
    std::string file_;
    std::string objectPath_;
    // Starts the path of an object that has no parent; it is set while a template's content is
    // being read.
    std::string instancePrefix_;
    std::vector<std::string> names_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
    TemplateCopy instance_;                         // the copy whose references resolve now
    std::shared_ptr<TemplateCopy> currentInstance_;  // the copy being read
    int templateDepth_ = 0;
};

}  // namespace

void readSceneDocument(Scene& scene, const nlohmann::json& document, const std::string& file) {
    SceneFileReader reader(scene, file);
    if (!document.is_object()) {
        reader.expected("a scene object {\"objects\": [...]}", document);
        // Throws before beginBuild, so no build is left open.
        reader.throwIfErrors();
    }
    EngineSide::beginBuild(scene);
    for (const auto& [key, value] : document.items()) {
        if (key != "settings" && key != "templates" && key != "objects") {
            reader.pushName(key);
            reader.error("unknown key (expected settings, templates or objects)");
            reader.popName();
        }
    }
    if (document.contains("settings")) {
        if (document["settings"].is_object()) {
            scene.setSettings(document["settings"]);
        } else {
            reader.pushName("settings");
            reader.expected("an object", document["settings"]);
            reader.popName();
        }
    }
    if (document.contains("templates")) {
        const Json& templates = document["templates"];
        if (!templates.is_object()) {
            reader.pushName("templates");
            reader.expected("an object of named templates", templates);
            reader.popName();
        } else {
            for (const auto& [name, content] : templates.items()) {
                // Stored unbuilt and before the objects are read, so objects can name any template
                // and templates can name each other in any order.
                EngineSide::addTemplate(
                    scene, std::make_unique<ObjectTemplate>(name, file, std::make_shared<const Json>(content)));
            }
        }
    }
    if (document.contains("objects")) {
        const Json& objects = document["objects"];
        if (!objects.is_array()) {
            reader.pushName("objects");
            reader.expected("a list of objects", objects);
            reader.popName();
        } else {
            for (size_t i = 0; i < objects.size(); ++i) {
                reader.readObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
            }
        }
    }
    // Runs after the last object, so a reference to something further down the file resolves like
    // any other.
    reader.runPending();
    // Every template is built once, off to the side, so its faults show now and not mid-game.
    if (document.contains("templates") && document["templates"].is_object()) {
        // Lives just for this block and takes the trial copies with it, so none of them enter the
        // real scene.
        Scene scratch(scene.engine(), "", -1);
        SceneFileReader templateReader(scratch, file);
        templateReader.setLookupScene(&scene);
        EngineSide::beginBuild(scratch);
        for (const auto& [name, content] : document["templates"].items()) {
            templateReader.instantiateTemplate(Json("#" + name), nullptr);
        }
        templateReader.runPending();
        EngineSide::endBuild(scratch);
        // Added to the scene's own errors before anything is thrown, so one report covers objects
        // and templates alike.
        reader.takeErrors(templateReader);
    }
    // Closed before errors are thrown, so a refused scene is not left with its build open.
    EngineSide::endBuild(scene);
    reader.throwIfErrors();
    // Read now as well as at activation, so that bad render settings refuse the scene.
    readRenderSettings(scene.settings(), file);
}

// Leaves the copy without its creation and enable hooks run; Scene::instantiate places it and then
// joins it.
SceneObject& buildFromTemplate(Scene& scene, const ObjectTemplate& objectTemplate, Transform* parent) {
    SceneFileReader reader(scene, objectTemplate.file());
    EngineSide::beginBuild(scene);
    // The template is looked up again by name, so it must be one the scene itself holds.
    SceneObject* root = reader.instantiateTemplate(Json("#" + objectTemplate.name()), parent);
    reader.runPending();
    EngineSide::endBuild(scene);
    if (!root) {
        reader.error("template \"" + objectTemplate.name() + "\" could not be built");
        // Sure to throw, since an error was added on the line before; the code below can rely on a
        // root.
        reader.throwIfErrors();
    }
    // The template was checked at load. What fails now is a reference to a scene object gone
    // since: it reads as none, as any reference to something destroyed does, and is logged.
    for (const std::string& e : reader.errors()) {
        scene.engine().log().write(e);
    }
    return *root;
}

}  // namespace lurk
