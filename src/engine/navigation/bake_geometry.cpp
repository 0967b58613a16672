#include "engine/navigation/bake_geometry.h"

#include <cmath>
#include <numbers>

#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace lurk {

void BakeGeometry::bounds(vec3& min, vec3& max) const {
    min = vec3(std::numeric_limits<float>::max());
    max = vec3(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const vec3 v(vertices[i], vertices[i + 1], vertices[i + 2]);
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

namespace {

bool isFinite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class GeometryWriter {
public:
    explicit GeometryWriter(BakeGeometry& out) : out_(out) {}

    // The index of a new vertex; -1 for one at infinity or NaN (a broken transform), whose
    // triangles are dropped, since they would make the whole grid's bounds meaningless.
    int vertex(const vec3& v) {
        if (!isFinite(v)) {
            return -1;
        }
        out_.vertices.insert(out_.vertices.end(), {v.x, v.y, v.z});
        return out_.vertexCount() - 1;
    }
    vec3 at(int index) const {
        const float* v = &out_.vertices[static_cast<size_t>(index) * 3];
        return {v[0], v[1], v[2]};
    }

    void triangle(int a, int b, int c) {
        if (a >= 0 && b >= 0 && c >= 0) {
            out_.triangles.insert(out_.triangles.end(), {a, b, c});
        }
    }

    // A face of a convex solid, fanned from its first corner and turned to face away from the
    // solid's middle. Working out the facing from the solid means a mirroring scale or a corner
    // list written the other way round can never turn a floor's top face down.
    void convexFace(const std::vector<int>& corners, const vec3& solidMiddle) {
        for (int c : corners) {
            if (c < 0) {
                return;
            }
        }
        vec3 faceMiddle(0.0f);
        for (int c : corners) {
            faceMiddle += at(c);
        }
        const vec3 outward = faceMiddle / static_cast<float>(corners.size()) - solidMiddle;
        for (size_t i = 1; i + 1 < corners.size(); ++i) {
            const int a = corners[0], b = corners[i], c = corners[i + 1];
            if (glm::dot(glm::cross(at(b) - at(a), at(c) - at(a)), outward) >= 0.0f) {
                triangle(a, b, c);
            } else {
                triangle(a, c, b);
            }
        }
    }

private:
    BakeGeometry& out_;
};

void addBox(GeometryWriter& out, const Transform& t, const BoxCollider& box) {
    const vec3 half = box.size * 0.5f;
    int corner[2][2][2];
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            for (int z = 0; z < 2; ++z) {
                const vec3 local(x ? half.x : -half.x, y ? half.y : -half.y, z ? half.z : -half.z);
                corner[x][y][z] = out.vertex(t.transformPoint(box.center + local));
            }
        }
    }
    const vec3 middle = t.transformPoint(box.center);
    out.convexFace({corner[0][0][0], corner[0][1][0], corner[0][1][1], corner[0][0][1]}, middle);  // -x
    out.convexFace({corner[1][0][0], corner[1][0][1], corner[1][1][1], corner[1][1][0]}, middle);  // +x
    out.convexFace({corner[0][0][0], corner[0][0][1], corner[1][0][1], corner[1][0][0]}, middle);  // -y
    out.convexFace({corner[0][1][0], corner[1][1][0], corner[1][1][1], corner[0][1][1]}, middle);  // +y
    out.convexFace({corner[0][0][0], corner[1][0][0], corner[1][1][0], corner[0][1][0]}, middle);  // -z
    out.convexFace({corner[0][0][1], corner[0][1][1], corner[1][1][1], corner[1][0][1]}, middle);  // +z
}

// An upright eight-sided prism around a sphere or capsule, in the collider's local space: its
// sides touch the round shape from outside, so the bake never leaves a gap where the shape is.
void addRoundPrism(GeometryWriter& out, const Transform& t, const vec3& center, float radius, float halfHeight) {
    constexpr int kSides = 8;
    const float outer = radius / std::cos(std::numbers::pi_v<float> / kSides);
    std::vector<int> bottom, top;
    for (int i = 0; i < kSides; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
        const vec3 rim(outer * std::cos(angle), 0.0f, outer * std::sin(angle));
        bottom.push_back(out.vertex(t.transformPoint(center + rim - vec3(0.0f, halfHeight, 0.0f))));
        top.push_back(out.vertex(t.transformPoint(center + rim + vec3(0.0f, halfHeight, 0.0f))));
    }
    const vec3 middle = t.transformPoint(center);
    out.convexFace(bottom, middle);
    out.convexFace(top, middle);
    for (int i = 0; i < kSides; ++i) {
        const int next = (i + 1) % kSides;
        out.convexFace({bottom[i], bottom[next], top[next], top[i]}, middle);
    }
}

void addMesh(GeometryWriter& out, const Transform& t, const MeshCollider& mesh) {
    std::vector<int> index;
    index.reserve(mesh.vertices.size());
    for (const vec3& v : mesh.vertices) {
        index.push_back(out.vertex(t.transformPoint(mesh.center + v)));
    }
    // A mirroring scale turns every triangle over; turn them back so fronts stay fronts.
    const vec3 scale = t.lossyScale();
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    const auto count = static_cast<long long>(index.size());
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;  // the collider's reader reports these; the bake only must not read past the end
        }
        if (mirrored) {
            out.triangle(index[a], index[c], index[b]);
        } else {
            out.triangle(index[a], index[b], index[c]);
        }
    }
}

void addCollider(GeometryWriter& out, const Collider& collider) {
    const Transform& t = collider.transform();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        addBox(out, t, *box);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        addMesh(out, t, *mesh);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        addRoundPrism(out, t, sphere->center, sphere->radius, sphere->radius);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        addRoundPrism(out, t, capsule->center, capsule->radius, std::max(capsule->height * 0.5f, capsule->radius));
    }
    // A character mover is a walker, not ground.
}

void gather(GeometryWriter& out, const SceneObject& object, bool marked, bool moves) {
    if (!object.activeSelf() || object.getComponent<NavigationBlocker>()) {
        return;
    }
    if (const auto* marker = object.getComponent<NavigationStatic>(); marker && marker->enabled()) {
        marked = marker->include;
    }
    moves = moves || object.getComponent<PhysicsBody>() != nullptr;
    if (marked && !moves) {
        for (const Collider* collider : object.getComponents<Collider>()) {
            if (collider->enabled() && !collider->isTrigger) {
                addCollider(out, *collider);
            }
        }
    }
    for (const Transform* child : object.transform().children()) {
        gather(out, child->object(), marked, moves);
    }
}

}  // namespace

BakeGeometry gatherBakeGeometry(const Scene& scene) {
    BakeGeometry geometry;
    GeometryWriter out(geometry);
    for (const SceneObject* root : scene.roots()) {
        if (!root->isDestroyPending()) {
            gather(out, *root, false, false);
        }
    }
    return geometry;
}

}  // namespace lurk
