/*
 * Builds a palette of world matrices from a part's joints, then blends four of its entries per
 * vertex.
 */
#include "engine/model/skin_pose.h"

#include "engine/model/model_data.h"
#include "platform/scene.h"

namespace lurk {

void skinMatrices(const MeshRenderer& renderer, std::vector<mat4>& out) {
    const ModelPart& part = renderer.modelPart;
    out.clear();
    if (!part.skin) return;
    const size_t count = part.skin->joints.size();
    out.resize(count);
    for (size_t j = 0; j < count; ++j) {
        // The part's joint list may be shorter than the skin's; a missing entry counts as a lost
        // joint.
        const Transform* joint = j < part.joints.size() ? part.joints[j].get() : nullptr;
        out[j] = joint ? joint->localToWorldMatrix() * part.skin->inverseBind[j] : renderer.transform().localToWorldMatrix();
    }
}

vec3 skinnedPosition(const std::vector<mat4>& matrices, const vec3& position, const VertexSkin& skin) {
    mat4 blend(0.0f);
    for (int k = 0; k < 4; ++k) {
        // Out-of-range joints add nothing, so an empty palette yields the origin, not `position`.
        if (skin.joints[k] < matrices.size()) blend += matrices[skin.joints[k]] * skin.weights[k];
    }
    return vec3(blend * vec4(position, 1.0f));
}

}  // namespace lurk
