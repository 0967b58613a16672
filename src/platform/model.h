#pragma once
// A model of content/models/ placed on an object. Its nodes are built as child objects when the
// scene is read, named as in the file, joints included: clips, curve paths, the animator's
// look-at and game code move them as they move any object, and each of its meshes is drawn by a
// MeshRenderer on its node (a skinned one by its joints). Its animations play as clips
// "model:Stalker#Walk" on the Model's object, their curves running down the nodes' paths
// ("Armature/Hips/Spine"). The format is in content/README.md.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"

namespace lurk {

class Model;
struct ModelData;  // engine side: engine/model/model_data.h

// The reader's handle on a Model's "model" field: it builds the nodes as it reads the name, so
// that clips and references in the rest of the file find them.
struct ModelField {
    Model* model = nullptr;
};
template <>
struct FieldCodec<ModelField> {
    static void read(const Json& j, ModelField& out, ContentReader& r);
};

class Model : public Component {
public:
    static void describe(Describe<Model>& d);

    // Builds the model `name` ("Stalker" or "Stalker.glb", a file of content/models/) below this
    // object, in place of any built before. False, with `problem` naming the file and the fault,
    // when the model is missing or bad; nothing is built then.
    bool setModel(const std::string& name, std::string& problem);
    // As content named it, without ".glb"; empty before a model is set.
    const std::string& modelName() const { return name_; }
    const ModelData* data() const { return data_; }

    // The object built for the model's node of that index (in the file's order); null when there
    // is none, or it is gone.
    SceneObject* node(size_t index) const;

    // Light the model's surfaces give off besides their materials' own (an item made to stand
    // out in the dark), and whether they block the light of lights that cast shadows.
    vec3 emission{0.0f};
    bool castShadows = true;

    void onCreate() override { applyLook(); }

private:
    void build(int index, Transform& parent);
    void bindSkins();
    // Sets each built renderer's emission and castShadows from the fields above, whichever the
    // scene file read first: the model or they.
    void applyLook();

    ModelField field_{this};
    std::string name_;
    const ModelData* data_ = nullptr;
    std::vector<Ref<SceneObject>> nodes_;
    std::vector<Ref<SceneObject>> roots_;
};

}  // namespace lurk
