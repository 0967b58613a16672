/*
 * Uploads a mesh once and records its layout in a vertex array, so that drawing takes just bind()
 * and draw(). Vertices are interleaved in one buffer; a skinned mesh adds a second buffer to the
 * same vertex array.
 */
#include "engine/render/gl_mesh.h"

#include <cstddef>

namespace lurk {

namespace {
template <class T>
void fill(GLenum target, GLuint buffer, const std::vector<T>& items) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_STATIC_DRAW);
}

// With a buffer bound, GL takes the attribute pointer as a byte offset into it.
const void* offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GlMesh::GlMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Bound before the buffers, because the vertex array records the index buffer and, for each
    // attribute, the array buffer bound at that call.
    glBindVertexArray(vertexArray_);
    fill(GL_ARRAY_BUFFER, vertexBuffer_, data.vertices);
    fill(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, data.indices);
    const auto attribute = [](GLuint index, GLint size, size_t at) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(at));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    attribute(3, 4, offsetof(MeshVertex, tangent));
    if (!data.skin.empty()) {
        glGenBuffers(1, &skinBuffer_);
        fill(GL_ARRAY_BUFFER, skinBuffer_, data.skin);
        glEnableVertexAttribArray(4);
        glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, sizeof(VertexSkin), offset(offsetof(VertexSkin, joints)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(VertexSkin), offset(offsetof(VertexSkin, weights)));
    }
    // Unbound so that a later index buffer bind cannot change this mesh.
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    if (skinBuffer_) glDeleteBuffers(1, &skinBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

}  // namespace lurk
