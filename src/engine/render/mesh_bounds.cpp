#include "engine/render/mesh_bounds.h"

#include <algorithm>
#include <limits>

#include "engine/model/model_data.h"
#include "platform/scene.h"

namespace lurk {

namespace {

// The radius of a sphere round the unit mesh, about its centre at the object's origin.
float primitiveRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return 0.8661f;
        case PrimitiveMesh::Sphere: return 0.5f;
        case PrimitiveMesh::Capsule: return 1.0f;
        case PrimitiveMesh::Cylinder: return 1.1181f;
        case PrimitiveMesh::Plane: return 7.0711f;
        case PrimitiveMesh::Quad: return 0.7072f;
    }
    return 1.0f;
}

// How much a matrix stretches any length at most.
float largestScale(const mat4& m) {
    return std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

BoundingSphere placed(const Bounds& box, const mat4& m) {
    return {vec3(m * vec4(box.center, 1.0f)), glm::length(box.extents) * largestScale(m)};
}

// Every joint's sphere, wherever the pose puts it: a skinned vertex is a weighted mean of points
// each within its joint's reach, so it lies inside the box round those spheres.
BoundingSphere skinned(const MeshRenderer& renderer) {
    const ModelPart& part = renderer.modelPart;
    vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    auto include = [&](const BoundingSphere& s) {
        low = glm::min(low, s.centre - vec3(s.radius));
        high = glm::max(high, s.centre + vec3(s.radius));
    };
    for (size_t j = 0; j < part.skin->joints.size(); ++j) {
        const Transform* joint = j < part.joints.size() ? part.joints[j].get() : nullptr;
        if (joint) {
            const mat4 m = joint->localToWorldMatrix();
            const JointReach& reach = part.skin->reach[j];
            include({vec3(m * vec4(reach.centre, 1.0f)), reach.radius * largestScale(m)});
        } else {
            include(placed(part.surface->bounds, renderer.transform().localToWorldMatrix()));
        }
    }
    return {(low + high) * 0.5f, glm::length(high - low) * 0.5f};
}

}  // namespace

BoundingSphere worldBounds(const MeshRenderer& renderer) {
    const ModelPart& part = renderer.modelPart;
    if (!part.surface) {
        const Transform& t = renderer.transform();
        const vec3 scale = glm::abs(t.lossyScale());
        return {t.position(), primitiveRadius(renderer.mesh) * std::max({scale.x, scale.y, scale.z})};
    }
    if (part.skin && !part.skin->joints.empty()) return skinned(renderer);
    return placed(part.surface->bounds, renderer.transform().localToWorldMatrix());
}

}  // namespace lurk
