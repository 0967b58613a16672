/*
 * Turns a collider's fields into a Bullet shape in steps: shapeKindOf picks the kind, shapeSpecOf
 * reduces the fields and the object's scale to a small comparable spec, and buildShape makes the
 * shape from it. The kind must be the collider's own, because the later steps downcast with
 * static_cast on its word. Scale is already in the spec's dimensions, or is multiplied into a
 * mesh's vertices, so no scaling is set on the Bullet shapes.
 */
#include "engine/physics/collider_shapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet_math.h"

namespace lurk {

namespace {
// A scale of zero flattens a shape; Bullet needs some thickness to work with.
constexpr float kThinnest = 1e-4f;
// Bullet's collision margin, kept within the shape: thin boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;

// Drops the sign, so a negative size gives the same shape as a positive one; 0 becomes 0.0001.
float thick(float v) { return std::max(std::abs(v), kThinnest); }
}  // namespace

// The first match wins, and dynamic_cast accepts subclasses too: a class derived from BoxCollider
// counts as Box.
ShapeKind shapeKindOf(const Collider& collider) {
    if (dynamic_cast<const CharacterMover*>(&collider)) return ShapeKind::Mover;
    if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
    if (dynamic_cast<const MeshCollider*>(&collider)) return ShapeKind::Mesh;
    return ShapeKind::Other;
}

ShapeSpec shapeSpecOf(const Collider& collider, ShapeKind kind, const vec3& lossyScale) {
    ShapeSpec spec;
    spec.kind = kind;
    const vec3 scale = glm::abs(lossyScale);
    // A round cross-section cannot stretch into an ellipse, so the larger of the two sideways
    // scales wins: radius 0.5 under scale (2, 1, 3) becomes 1.5.
    const float across = std::max(scale.x, scale.z);
    switch (kind) {
        case ShapeKind::Box: {
            const vec3 half = static_cast<const BoxCollider&>(collider).size * scale * 0.5f;
            spec.dimensions = {thick(half.x), thick(half.y), thick(half.z)};
            break;
        }
        case ShapeKind::Sphere:
            spec.dimensions.x = thick(static_cast<const SphereCollider&>(collider).radius *
                                      std::max(across, scale.y));
            break;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            // The height still includes both caps here; capsule() takes them off.
            spec.dimensions = {thick(capsule.radius * across), thick(capsule.height * scale.y), 0.0f};
            break;
        }
        case ShapeKind::Mover: {
            const auto& mover = static_cast<const CharacterMover&>(collider);
            spec.dimensions = {thick(mover.radius * across), thick(mover.height * scale.y), 0.0f};
            break;
        }
        case ShapeKind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            // Keeps its sign, unlike the other kinds, so a mirrored object gets a mirrored mesh.
            spec.meshScale = lossyScale;
            spec.meshVertices = mesh.vertices.size();
            spec.meshIndices = mesh.triangles.size();
            break;
        }
        case ShapeKind::Other: break;
    }
    return spec;
}

namespace {
std::unique_ptr<btCollisionShape> capsule(const vec3& dimensions) {
    // Bullet's height is the straight part between the caps.
    const float radius = dimensions.x;
    // Radius 0.5 and height 2 leave a straight part of 1. A height below twice the radius is
    // clamped to 0, which makes a sphere of that radius.
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, dimensions.y - 2.0f * radius));
}

// Leaves out.shape null when there are no triangles or the indices are bad; only bad indices set
// the problem. The checks come before anything is written to out.
void buildMesh(const MeshCollider& mesh, const vec3& scale, BuiltShape& out, std::string& problem) {
    const auto& triangles = mesh.triangles;
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    if (triangles.empty()) return;
    if (triangles.size() % 3 != 0) {
        problem = "triangles: " + std::to_string(triangles.size()) + " indices do not make whole triangles";
        return;
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        // Bullet looks vertices up by these numbers, so each must exist: with 4 vertices, 0 to 3
        // pass, while -1 and 4 are refused.
        if (triangles[i] < 0 || triangles[i] >= vertexCount) {
            problem = "triangles[" + std::to_string(i) + "]: vertex " + std::to_string(triangles[i]) +
                      " does not exist (" + std::to_string(vertexCount) + " vertices)";
            return;
        }
    }
    for (const vec3& v : mesh.vertices) {
        const vec3 scaled = v * scale;
        out.vertices.insert(out.vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    out.indices = triangles;
    // This array keeps pointers into out.indices and out.vertices instead of copying them, so both
    // are filled first and must not be resized while the shape lives.
    out.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
        vertexCount, out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
}
}  // namespace

std::unique_ptr<BuiltShape> buildShape(const Collider& collider, const ShapeSpec& spec, std::string& problem) {
    auto built = std::make_unique<BuiltShape>();
    switch (spec.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(toBullet(spec.dimensions));
            const vec3& d = spec.dimensions;
            // A box whose thinnest half extent is 0.02 gets a margin of 0.01; from 0.08 upwards it
            // is the full 0.04.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({d.x, d.y, d.z})));
            built->shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: built->shape = std::make_unique<btSphereShape>(spec.dimensions.x); break;
        case ShapeKind::Capsule:
        case ShapeKind::Mover: built->shape = capsule(spec.dimensions); break;
        case ShapeKind::Mesh:
            buildMesh(static_cast<const MeshCollider&>(collider), spec.meshScale, *built, problem);
            break;
        case ShapeKind::Other: break;
    }
    // Callers can rely on a non-null shape: kind Other and a mesh that could not be built get one
    // that collides with nothing.
    if (!built->shape) built->shape = std::make_unique<btEmptyShape>();
    return built;
}

}  // namespace lurk
