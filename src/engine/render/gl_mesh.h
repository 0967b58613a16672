#pragma once
// A mesh on the GPU: its vertex array (position 0, normal 1, uv 2, tangent 3; for a skinned mesh
// joints 4 and weights 5, from a second buffer) and triangle indices.

#include "engine/render/gl.h"
#include "engine/render/mesh_data.h"

namespace lurk {

class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void bind() const { glBindVertexArray(vertexArray_); }
    void draw() const { glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr); }

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint skinBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace lurk
