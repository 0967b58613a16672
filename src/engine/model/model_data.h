#pragma once
// A model as read from a glTF file, in the engine's space (left-handed, +Z forward: the file's
// right-handed space mirrored across its X axis) and ready to draw or to build into objects.
// Nothing in it refers outside itself: every index has been checked when the file was read.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh_data.h"
#include "platform/animation.h"
#include "platform/math.h"
#include "platform/render.h"

namespace lurk {

// An image as the file holds it (PNG or JPEG), decoded when it is first drawn.
struct ModelImage {
    std::vector<uint8_t> encoded;
    int width = 0;
    int height = 0;
};

// One part of a mesh drawn with one material: a glTF primitive, as triangles.
struct ModelSurface {
    MeshData mesh;
    Bounds bounds;      // of its vertices as the file places them
    Material material;  // its texture names "model:<Model>#<image>"
};

struct ModelMesh {
    std::string name;
    std::vector<ModelSurface> surfaces;
};

// A sphere in a joint's own space round every vertex the joint moves: the skinned mesh's bounds
// are these spheres, wherever the pose puts the joints.
struct JointReach {
    vec3 centre{0.0f};
    float radius = 0.0f;
};

// A skin: the nodes that are its joints and, for each, the matrix that takes a vertex from the
// model's space at bind time into that joint's space.
struct ModelSkin {
    std::vector<int> joints;  // node indices
    std::vector<mat4> inverseBind;
    std::vector<JointReach> reach;
};

struct ModelNode {
    std::string name;  // unique among its siblings, without '/'
    int parent = -1;
    std::vector<int> children;
    vec3 translation{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
};

struct ModelData {
    std::string name;           // as content names it: "Stalker"
    std::vector<ModelNode> nodes;
    std::vector<int> roots;     // the nodes of the file's scene, built below the Model's object
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<ModelImage> images;
    // One clip per animation, named "<Model>#<Animation>", its curves' paths running from the
    // Model's object to each node ("Armature/Hips/Spine").
    std::vector<AnimationClip> animations;

    const AnimationClip* animation(const std::string& shortName) const;  // "Walk"
    std::string animationNames() const;                                  // "Idle, Walk", for messages
    // "Armature/Hips/Spine" for node `index`.
    std::string pathOf(int index) const;
};

}  // namespace lurk
