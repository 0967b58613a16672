/*
 * Checks the vertex and index data of each built-in mesh without drawing anything. One table gives
 * the expected bounds of every mesh, and the loop measures them from the vertices, then walks the
 * indices three at a time to compare each triangle's winding with its normals. The two checks
 * after the loop fix which way the flat meshes face.
 */
#include <gtest/gtest.h>

#include "engine/render/primitive_mesh_data.h"

namespace lurk {
namespace {

// Sizes as MeshRenderer documents them; normals of the round and closed meshes point away from
// their centre, and every triangle winds clockwise seen from the side its normals face.
TEST(PrimitiveMeshData, HasTheDocumentedSizeOutwardNormalsAndFrontFacingTriangles) {
    struct Case {
        PrimitiveMesh mesh;
        const char* name;
        vec3 low, high;
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveMesh::Box, "box", vec3(-0.5f), vec3(0.5f), true},
        {PrimitiveMesh::Sphere, "sphere", vec3(-0.5f), vec3(0.5f), true},
        {PrimitiveMesh::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveMesh::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveMesh::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, false},
        {PrimitiveMesh::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData data = primitiveMeshData(c.mesh);
        ASSERT_FALSE(data.indices.empty());
        ASSERT_EQ(data.indices.size() % 3, 0u);
        // Starting inside out lets the first vertex replace both bounds; a mesh with no vertices
        // keeps them and fails the size check.
        vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : data.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
            // The flat meshes lie through the origin, so this product is 0 whichever way their
            // normals point.
            if (c.closed) {
                EXPECT_GE(glm::dot(v.normal, v.position), 0.0f);
            }
        }
        EXPECT_LT(glm::length(low - c.low), 1e-4f);
        EXPECT_LT(glm::length(high - c.high), 1e-4f);
        for (size_t i = 0; i < data.indices.size(); i += 3) {
            const MeshVertex &a = data.vertices[data.indices[i]], &b = data.vertices[data.indices[i + 1]],
                             &d = data.vertices[data.indices[i + 2]];
            // Corners (-0.5,-0.5,0), (-0.5,0.5,0), (0.5,0.5,0) give (0,0,-1), agreeing with the
            // quad's normal. A triangle without area gives 0 and fails.
            const vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(primitiveMeshData(PrimitiveMesh::Plane).vertices[0].normal, vec3(0, 1, 0));
    EXPECT_EQ(primitiveMeshData(PrimitiveMesh::Quad).vertices[0].normal, vec3(0, 0, -1));
}

}  // namespace
}  // namespace lurk
