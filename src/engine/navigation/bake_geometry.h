#pragma once
// The world-space triangles a scene's navigation bake reads, gathered from its marked colliders.

#include <vector>

#include "platform/math.h"

namespace lurk {

class Scene;

// A triangle's walkable side is its front: the side from which its corners run clockwise, which
// is where cross(b - a, c - a) points (left-handed space).
struct BakeGeometry {
    std::vector<float> vertices;  // x, y, z of each vertex
    std::vector<int> triangles;   // three vertex indices each

    bool empty() const { return triangles.empty(); }
    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void bounds(vec3& min, vec3& max) const;
};

// Every collider under an enabled NavigationStatic marker, as docs/navigation.md lists. Reads the
// objects' own active flags, not their place in the running scene, so a scene not yet brought to
// life gathers the same as a running one.
BakeGeometry gatherBakeGeometry(const Scene& scene);

}  // namespace lurk
