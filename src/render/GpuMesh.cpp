/*
 * Keeps one vertex array and one buffer per mesh, both made by the first Fill(), so constructing a
 * mesh needs no GL context. Upload() and Stream() both go through Fill(), which sets the vertex
 * count that the draw methods read; at a count of zero they issue nothing. One counter, shared by
 * all meshes, goes up with each GL draw call.
 */
#include "render/GpuMesh.h"

#include "render/InstanceBuffer.h"

#include <cstddef>

namespace render {

namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

std::uint64_t g_drawCalls = 0;

} // namespace

void GpuMesh::Create()
{
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, so m_vbo has to be bound first.
    // Locations 0 to 3 must match the layout in the shader sources.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
}

void GpuMesh::Fill(const std::vector<Vertex>& vertices, GLenum usage)
{
    if (m_vao == 0) {
        Create();
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // A fresh store each time lets the driver keep drawing from the old one.
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), usage);
    m_count = static_cast<GLsizei>(vertices.size());
}

void GpuMesh::Upload(const std::vector<Vertex>& vertices) { Fill(vertices, GL_STATIC_DRAW); }

void GpuMesh::Stream(const std::vector<Vertex>& vertices)
{
    if (vertices.empty()) {
        // Returns before Fill(), so the earlier contents and count stay as they were.
        return;
    }
    Fill(vertices, GL_STREAM_DRAW);
    Draw();
}

void GpuMesh::Draw() const
{
    if (m_count == 0) {
        return;
    }
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, m_count);
    ++g_drawCalls;
}

void GpuMesh::DrawInstanced(const InstanceBuffer& instances, size_t first, size_t count) const
{
    if (m_count == 0 || count == 0) {
        return;
    }
    glBindVertexArray(m_vao);
    // Attach() writes into whichever vertex array is bound, so this mesh's own must be bound
    // before it.
    instances.Attach(first);
    glDrawArraysInstanced(GL_TRIANGLES, 0, m_count, static_cast<GLsizei>(count));
    ++g_drawCalls;
}

std::uint64_t GpuMesh::DrawCalls() { return g_drawCalls; }

void GpuMesh::Destroy()
{
    if (m_vao != 0) {
        glDeleteBuffers(1, &m_vbo);
        glDeleteVertexArrays(1, &m_vao);
        m_vao = 0;
        m_vbo = 0;
        m_count = 0;
    }
}

} // namespace render
