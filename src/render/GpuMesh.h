#pragma once
// Triangles in a GL vertex buffer: uploaded once (Upload) for the primitives, or refilled
// every draw (Stream) for batches such as particles and interface quads. An uploaded mesh
// can be drawn many times in one call (DrawInstanced).
//
// Life cycle: made and used while a GL context is current; Destroy() before the context
// goes away.

#include "render/Vertex.h"

#include "render/GlApi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

class InstanceBuffer;

class GpuMesh {
public:
    void Upload(const std::vector<Vertex>& vertices);
    /// Replaces the contents and draws them at once.
    void Stream(const std::vector<Vertex>& vertices);
    void Draw() const;
    /// Draws `count` copies, the instance data read from `instances` from record `first` on.
    void DrawInstanced(const InstanceBuffer& instances, size_t first, size_t count) const;
    void Destroy();

    /// Draw calls issued through any GpuMesh so far (for measurements).
    static std::uint64_t DrawCalls();

private:
    void Create();
    void Fill(const std::vector<Vertex>& vertices, GLenum usage);

    GLuint m_vao = 0;
    GLuint m_vbo = 0;
    GLsizei m_count = 0;
};

} // namespace render
