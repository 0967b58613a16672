#pragma once
// The steps of reading a glTF document the library has parsed into a ModelData, each checking
// every index, count and value it uses. Each returns false with `problem` naming the place in
// the document ("meshes[0].primitives[1].indices: ...").

#include <string>
#include <vector>

#include "engine/model/model_data.h"
#include "engine/model/tiny_gltf.h"

namespace lurk {

// The file's space is right-handed with the model's left at +X; the engine's is left-handed with
// +X right. Mirroring X turns one into the other and keeps +Y up and +Z forward.
inline vec3 mirrored(const vec3& v) { return {-v.x, v.y, v.z}; }
inline quat mirrored(const quat& q) { return {q.w, q.x, -q.y, -q.z}; }
mat4 mirrored(const mat4& m);

// An accessor's elements as floats (normalized integers scaled to 0..1 or -1..1, as glTF reads
// them), `components` a element. `types` are the component types the use allows.
bool readFloats(const tinygltf::Model& model, int accessor, int type, std::initializer_list<int> componentTypes,
                const std::string& where, std::vector<float>& out, std::string& problem);
// An accessor of whole numbers (indices, joints).
bool readWholeNumbers(const tinygltf::Model& model, int accessor, int type, std::initializer_list<int> componentTypes,
                      const std::string& where, std::vector<uint32_t>& out, std::string& problem);
// The number of elements of a valid accessor.
size_t elementCount(const tinygltf::Model& model, int accessor);

bool readMaterials(const tinygltf::Model& model, const std::string& modelName, std::vector<Material>& out,
                   std::string& problem);
bool readMeshes(const tinygltf::Model& model, const std::vector<Material>& materials, ModelData& out,
                std::string& problem);
bool readNodes(const tinygltf::Model& model, ModelData& out, std::string& problem);
// After the nodes and meshes: skins, their joints, and how far each joint reaches.
bool readSkins(const tinygltf::Model& model, ModelData& out, std::string& problem);
// After the nodes: every animation as a clip on the nodes' paths.
bool readAnimations(const tinygltf::Model& model, ModelData& out, std::string& problem);

}  // namespace lurk
