#pragma once
// The Bullet shape of a collider: its dimensions with the object's lossy scale applied, and the
// shape built from them.

#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/physics.h"

namespace lurk {

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Mover, Other };

ShapeKind shapeKindOf(const Collider& collider);

// What a shape is built from; a change of any part means a new shape.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::Other;
    vec3 dimensions{0.0f};  // box: half extents; sphere: (radius); capsule, mover: (radius, height)
    vec3 meshScale{1.0f};
    size_t meshVertices = 0;
    size_t meshIndices = 0;
    bool operator==(const ShapeSpec&) const = default;
};

ShapeSpec shapeSpecOf(const Collider& collider, ShapeKind kind, const vec3& lossyScale);

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // A triangle mesh's storage, which its shape points into.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

// `problem` says why a mesh collider got an empty shape (bad triangle indices).
std::unique_ptr<BuiltShape> buildShape(const Collider& collider, const ShapeSpec& spec, std::string& problem);

}  // namespace lurk
