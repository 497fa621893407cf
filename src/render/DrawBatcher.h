#pragma once
// Turns the frame's lit shapes into instanced batches: one batch per run of shapes that
// share a mesh, with the per-copy data (clip transform, normal matrix, colour) of every
// shape laid out in one array, batch after batch. Needs no GL: a mesh is only a key here.
//
// Opaque shapes are grouped by mesh (depth testing makes their order irrelevant; within a
// mesh they keep the order given). Blended shapes are sorted back to front, and only
// neighbours with the same mesh are merged, so their order is kept.
//
// Life cycle: Clear() at the start of a frame, Add*() the batches, then draw from
// Instances() and Batches(). The arrays are reused from frame to frame.

#include "render/Instance.h"

#include "engine/Color.h"
#include "engine/VectorMath.h"

#include <cstddef>
#include <vector>

namespace render {

class GpuMesh;

class DrawBatcher {
public:
    struct Shape {
        const GpuMesh* mesh;
        engine::Mat4 model;
        engine::Color color;
        float depth;
    };
    struct Batch {
        const GpuMesh* mesh;
        size_t first;
        size_t count;
    };

    void Clear();
    // Each call adds batches of its own: batches of two calls are never merged.
    /// One batch per mesh, in the order each mesh first appears.
    void AddGrouped(const std::vector<Shape>& shapes, const engine::Mat4& viewProjection);
    /// One batch per run of neighbours sharing a mesh: the draw order stays as given.
    void AddInOrder(const std::vector<Shape>& shapes, const engine::Mat4& viewProjection);

    const std::vector<Instance>& Instances() const { return m_instances; }
    const std::vector<Batch>& Batches() const { return m_batches; }

    static Instance MakeInstance(const Shape& shape, const engine::Mat4& viewProjection);

private:
    void Append(const Shape& shape, const engine::Mat4& viewProjection);

    std::vector<Instance> m_instances;
    std::vector<Batch> m_batches;
    std::vector<const GpuMesh*> m_meshes;
};

} // namespace render
