#pragma once
// A GL buffer of Instance records, refilled once a frame, that an instanced draw reads
// from (GpuMesh::DrawInstanced points attributes 4 to 11 at a range of it).
//
// Life cycle: made and used while a GL context is current; Destroy() before the context
// goes away.

#include "render/Instance.h"

#include "render/GlApi.h"

#include <cstddef>
#include <vector>

namespace render {

class InstanceBuffer {
public:
    void Fill(const std::vector<Instance>& instances);
    /// Points the instance attributes of the bound vertex array at the records from `first` on.
    void Attach(size_t first) const;
    void Destroy();

private:
    GLuint m_vbo = 0;
};

} // namespace render
