/*
 * Streams per-copy data to the GL and describes its layout to a vertex array. Fill() must come
 * before Attach(), which records this buffer and a byte offset in the vertex array bound at the
 * time.
 */
#include "render/InstanceBuffer.h"

#include <cstddef>

namespace render {

namespace {

constexpr GLuint MVP_LOCATION = 4;
constexpr GLuint NORMAL_LOCATION = 8;
constexpr GLuint COLOR_LOCATION = 11;

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void Column(GLuint location, GLint floats, size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(offset));
    // A divisor of 1 moves the attribute on once per copy instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

} // namespace

void InstanceBuffer::Fill(const std::vector<Instance>& instances)
{
    if (m_vbo == 0) {
        glGenBuffers(1, &m_vbo);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // A fresh store each frame lets the driver keep drawing from the old one.
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, bytes, instances.data(), GL_STREAM_DRAW);
}

void InstanceBuffer::Attach(size_t first) const
{
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The draw call takes no first record, so the offset carries it: a record is 116 bytes, so
    // with `first` 2 the matrix's second column starts at 232 + 16 = 248.
    const size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        Column(MVP_LOCATION + column, 4, base + offsetof(Instance, mvp) + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        Column(NORMAL_LOCATION + column, 3, base + offsetof(Instance, normalMatrix) + column * 3 * sizeof(float));
    }
    Column(COLOR_LOCATION, 4, base + offsetof(Instance, color));
}

void InstanceBuffer::Destroy()
{
    if (m_vbo != 0) {
        glDeleteBuffers(1, &m_vbo);
        m_vbo = 0;
    }
}

} // namespace render
