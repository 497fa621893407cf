/*
 * Both Add methods append to one instance array and describe a stretch of it by a Batch of first
 * index and count. A batch's instances must therefore lie side by side, which is why each is
 * finished before the next begins.
 */
#include "render/DrawBatcher.h"

#include <algorithm>

namespace render {

void DrawBatcher::Clear()
{
    m_instances.clear();
    m_batches.clear();
}

void DrawBatcher::AddGrouped(const std::vector<Shape>& shapes, const engine::Mat4& viewProjection)
{
    // A scene has a handful of meshes: a pass over the shapes per mesh beats sorting them.
    m_meshes.clear();
    for (const Shape& shape : shapes) {
        if (std::find(m_meshes.begin(), m_meshes.end(), shape.mesh) == m_meshes.end()) {
            m_meshes.push_back(shape.mesh);
        }
    }
    for (const GpuMesh* mesh : m_meshes) {
        const size_t first = m_instances.size();
        for (const Shape& shape : shapes) {
            if (shape.mesh == mesh) {
                Append(shape, viewProjection);
            }
        }
        m_batches.push_back(Batch{mesh, first, m_instances.size() - first});
    }
}

void DrawBatcher::AddInOrder(const std::vector<Shape>& shapes, const engine::Mat4& viewProjection)
{
    const size_t ownFirst = m_batches.size();
    for (const Shape& shape : shapes) {
        // The ownFirst test opens a new batch even when the previous call ended on the same mesh.
        // Meshes A A B A give counts 2, 1, 1 here; AddGrouped makes them A 3, B 1.
        if (m_batches.size() == ownFirst || m_batches.back().mesh != shape.mesh) {
            m_batches.push_back(Batch{shape.mesh, m_instances.size(), 0});
        }
        Append(shape, viewProjection);
        ++m_batches.back().count;
    }
}

Instance DrawBatcher::MakeInstance(const Shape& shape, const engine::Mat4& viewProjection)
{
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling; it
    // needs a model matrix that can be inverted, so no axis scaled to zero.
    return Instance{viewProjection * shape.model, glm::transpose(glm::inverse(glm::mat3(shape.model))), shape.color};
}

void DrawBatcher::Append(const Shape& shape, const engine::Mat4& viewProjection)
{
    m_instances.push_back(MakeInstance(shape, viewProjection));
}

} // namespace render
