/*
 * Turns a loaded model into scene objects below the component's own object. Reading the "model"
 * field calls setModel, which gets the data from the assets, removes the objects built before,
 * builds one object per node from the roots down, then ties skinned renderers to their joints and
 * applies emission and shadows. The node list, indexed like the model's nodes, links these steps.
 * The renderers point into the model's data instead of copying its meshes.
 */
#include <sstream>

#include "engine/model/model_data.h"
#include "platform/assets.h"
#include "platform/model.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace lurk {

void FieldCodec<ModelField>::read(const Json& j, ModelField& out, ContentReader& r) {
    if (!j.is_string()) {
        return r.expected("a model of content/models/ (\"Stalker\" or \"Stalker.glb\")", j);
    }
    std::string problem;
    if (!out.model->setModel(j.get<std::string>(), problem)) {
        // A problem may run over several lines; each is reported as an error of its own.
        std::istringstream lines(problem);
        for (std::string line; std::getline(lines, line);) r.error(line);
    }
}

void Model::describe(Describe<Model>& d) {
    d.field("model", &Model::field_).field("emission", &Model::emission).field("castShadows", &Model::castShadows);
}

bool Model::setModel(const std::string& name, std::string& problem) {
    // Looked up before anything is torn down, so a name that fails leaves the present model and
    // its objects as they were.
    const ModelData* data = assets().model(name);
    if (!data) {
        problem = assets().problem();
        return false;
    }
    for (const Ref<SceneObject>& root : roots_) {
        if (SceneObject* o = root.get()) o->destroy();
    }
    roots_.clear();
    name_ = data->name;
    data_ = data;
    // Sized for all nodes, though only those below the scene's roots get an object; the others
    // stay null, which the loops over this list allow for.
    nodes_.assign(data->nodes.size(), Ref<SceneObject>());
    for (int root : data->roots) build(root, transform());
    for (int root : data->roots) roots_.push_back(nodes_[static_cast<size_t>(root)]);
    // Follows the whole build, because a joint may lie anywhere in the tree, even after the mesh
    // that uses it.
    bindSkins();
    applyLook();
    return true;
}

void Model::applyLook() {
    for (const Ref<SceneObject>& node : nodes_) {
        SceneObject* object = node.get();
        if (!object) continue;
        for (MeshRenderer* renderer : object->getComponents<MeshRenderer>()) {
            if (!renderer->modelPart.surface) continue;
            // Starts from the surface's own emission, not the renderer's, so applying the look
            // again does not add the component's emission twice.
            renderer->material.emission = renderer->modelPart.surface->material.emission + emission;
            renderer->castShadows = castShadows;
        }
    }
}

SceneObject* Model::node(size_t index) const { return index < nodes_.size() ? nodes_[index].get() : nullptr; }

// Recurses a level per child; readNodes has refused loops and trees deeper than its limit, so this
// ends.
void Model::build(int index, Transform& parent) {
    const ModelNode& n = data_->nodes[static_cast<size_t>(index)];
    SceneObject& object = scene().createObject(n.name, &parent);
    object.setLayer(this->object().layer());
    Transform& t = object.transform();
    t.setLocalPosition(n.translation);
    t.setLocalRotation(n.rotation);
    t.setLocalScale(n.scale);
    nodes_[static_cast<size_t>(index)] = &object;
    if (n.mesh >= 0) {
        for (const ModelSurface& surface : data_->meshes[static_cast<size_t>(n.mesh)].surfaces) {
            MeshRenderer& renderer = object.addComponent<MeshRenderer>();
            renderer.material = surface.material;
            renderer.modelPart.surface = &surface;
        }
    }
    for (int child : n.children) build(child, t);
}

void Model::bindSkins() {
    for (size_t i = 0; i < data_->nodes.size(); ++i) {
        const ModelNode& n = data_->nodes[i];
        SceneObject* object = nodes_[i].get();
        if (n.skin < 0 || !object) continue;
        const ModelSkin& skin = data_->skins[static_cast<size_t>(n.skin)];
        for (MeshRenderer* renderer : object->getComponents<MeshRenderer>()) {
            if (renderer->modelPart.surface->mesh.skin.empty()) continue;  // drawn as it is placed
            renderer->modelPart.skin = &skin;
            for (int joint : skin.joints) {
                SceneObject* j = nodes_[static_cast<size_t>(joint)].get();
                // A joint without an object still takes its place as null, keeping this list in
                // step with the skin's inverse bind matrices.
                renderer->modelPart.joints.push_back(j ? &j->transform() : nullptr);
            }
        }
    }
}

}  // namespace lurk
