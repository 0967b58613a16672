// glTF skins: their joints and inverse bind matrices, every vertex's joints checked against the
// skin of each node that draws it, and how far each joint's vertices reach.

#include <algorithm>
#include <limits>

#include "engine/model/gltf_reading.h"

namespace lurk {

namespace {

// Checks the joints before copying them, so later code can index nodes by joint. The reach stays
// at its default here; measureReach fills it once the surfaces drawn with the skin are known.
bool readSkin(const tinygltf::Model& model, size_t index, ModelSkin& out, std::string& problem) {
    const tinygltf::Skin& skin = model.skins[index];
    const std::string at = "skins[" + std::to_string(index) + "]";
    // At least one joint is required: bindSurface falls back on joint 0 and measureReach reads the
    // first element of its arrays.
    if (skin.joints.empty() || skin.joints.size() > static_cast<size_t>(kMostJoints)) {
        problem = at + ": has " + std::to_string(skin.joints.size()) + " joints; a skin has from 1 to " +
                  std::to_string(kMostJoints);
        return false;
    }
    for (int joint : skin.joints) {
        if (joint < 0 || static_cast<size_t>(joint) >= model.nodes.size()) {
            problem = at + ": names joint node " + std::to_string(joint) + "; the file has " +
                      std::to_string(model.nodes.size());
            return false;
        }
    }
    out.joints = skin.joints;
    // Identity matrices stand when the skin names no accessor for them, which glTF allows.
    out.inverseBind.assign(skin.joints.size(), mat4(1.0f));
    out.reach.assign(skin.joints.size(), JointReach{});
    if (skin.inverseBindMatrices < 0) return true;
    std::vector<float> values;
    if (!readFloats(model, skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, {TINYGLTF_COMPONENT_TYPE_FLOAT},
                    at + ".inverseBindMatrices", values, problem)) {
        return false;
    }
    // Sixteen floats make a matrix. More matrices than joints are accepted and the surplus is
    // ignored; fewer would leave the loop below reading past the end.
    if (values.size() / 16 < skin.joints.size()) {
        problem = at + ".inverseBindMatrices: has " + std::to_string(values.size() / 16) + " matrices for " +
                  std::to_string(skin.joints.size()) + " joints";
        return false;
    }
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        mat4 m;
        for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = values[16 * j + k];
        // The vertices and nodes are in the engine's mirrored space, so the bind matrices have to
        // be brought there too.
        out.inverseBind[j] = mirrored(m);
    }
    return true;
}

// Every joint a vertex leans on is one of the skin's; one it gives no weight is set to the
// skin's first, so the shader never reads past the skin's matrices.
bool bindSurface(ModelSurface& surface, const ModelSkin& skin, const std::string& where, std::string& problem) {
    const size_t joints = skin.joints.size();
    for (size_t v = 0; v < surface.mesh.skin.size(); ++v) {
        VertexSkin& s = surface.mesh.skin[v];
        for (int k = 0; k < 4; ++k) {
            // In a skin of 20 joints, index 25 with weight 0 is rewritten to 0, while index 25
            // with weight 0.5 refuses the file.
            if (s.joints[k] < joints) continue;
            if (s.weights[k] > 0.0f) {
                problem = where + ".attributes.JOINTS_0: vertex " + std::to_string(v) + " leans on joint " +
                          std::to_string(s.joints[k]) + "; its skin has " + std::to_string(joints);
                return false;
            }
            s.joints[k] = 0;
        }
    }
    return true;
}

// Calls `each(joint, position in the joint's space)` for every vertex a joint moves.
template <class Each>
void forEachLeaning(const ModelSurface& surface, const ModelSkin& skin, Each&& each) {
    for (size_t v = 0; v < surface.mesh.skin.size(); ++v) {
        const VertexSkin& s = surface.mesh.skin[v];
        for (int k = 0; k < 4; ++k) {
            if (s.weights[k] <= 0.0f) continue;
            each(s.joints[k], vec3(skin.inverseBind[s.joints[k]] * vec4(surface.mesh.vertices[v].position, 1.0f)));
        }
    }
}

// Each joint's sphere: about the middle of the box round its vertices, out to the farthest.
void measureReach(const std::vector<const ModelSurface*>& surfaces, ModelSkin& skin) {
    const size_t joints = skin.joints.size();
    // Each box starts inside out, low at the largest float and high at its negative, so the first
    // vertex sets both corners.
    std::vector<vec3> low(joints, vec3(std::numeric_limits<float>::max())), high(joints, -low[0]);
    for (const ModelSurface* surface : surfaces) {
        forEachLeaning(*surface, skin, [&](size_t j, const vec3& p) {
            low[j] = glm::min(low[j], p);
            high[j] = glm::max(high[j], p);
        });
    }
    for (size_t j = 0; j < joints; ++j) {
        // A box still inside out belongs to a joint that moves no vertex; it gets a sphere of
        // radius 0 at the joint's origin.
        skin.reach[j] = {low[j].x <= high[j].x ? (low[j] + high[j]) * 0.5f : vec3(0.0f), 0.0f};
    }
    // The radius needs the finished centre, so the vertices are walked a second time. Points at x
    // = 0 and x = 4 on the axis give centre 2 and radius 2.
    for (const ModelSurface* surface : surfaces) {
        forEachLeaning(*surface, skin, [&](size_t j, const vec3& p) {
            skin.reach[j].radius = std::max(skin.reach[j].radius, glm::distance(p, skin.reach[j].centre));
        });
    }
}

}  // namespace

// Needs the nodes and meshes in place, since the nodes say which mesh is drawn with which skin.
// May change the joint indices of those meshes.
bool readSkins(const tinygltf::Model& model, ModelData& out, std::string& problem) {
    out.skins.resize(model.skins.size());
    for (size_t i = 0; i < model.skins.size(); ++i) {
        if (!readSkin(model, i, out.skins[i], problem)) return false;
    }
    // For each skin, the surfaces drawn with it. Reach is measured only after every node is
    // visited, because several nodes can share a skin and a joint's sphere must cover the vertices
    // of all their meshes.
    std::vector<std::vector<const ModelSurface*>> drawnWith(out.skins.size());
    for (const ModelNode& node : out.nodes) {
        if (node.skin < 0) continue;
        ModelMesh& mesh = out.meshes[static_cast<size_t>(node.mesh)];
        for (size_t p = 0; p < mesh.surfaces.size(); ++p) {
            const std::string where = "meshes[" + std::to_string(node.mesh) + "].primitives[" + std::to_string(p) + "]";
            if (!bindSurface(mesh.surfaces[p], out.skins[static_cast<size_t>(node.skin)], where, problem)) return false;
            // These pointers stay good because no mesh's list of surfaces changes size from here
            // to the measuring below.
            drawnWith[static_cast<size_t>(node.skin)].push_back(&mesh.surfaces[p]);
        }
    }
    for (size_t i = 0; i < out.skins.size(); ++i) measureReach(drawnWith[i], out.skins[i]);
    return true;
}

}  // namespace lurk
