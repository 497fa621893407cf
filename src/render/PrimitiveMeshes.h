#pragma once
// The authored primitives as unit meshes centred on the origin, each spanning 1 x 1 x 1
// (the plane: 1 x 1 in x and z, facing +y); a MeshShape's size scales them. A capsule is
// drawn as a cylinder with two spheres, so its ends stay round.
//
// Life cycle: Create() once a GL context is current; Destroy() before it goes away.

#include "render/GpuMesh.h"

#include "engine/MeshShape.h"

namespace render {

class PrimitiveMeshes {
public:
    void Create();
    void Destroy();

    const GpuMesh& Box() const { return m_box; }
    const GpuMesh& Cylinder() const { return m_cylinder; }
    const GpuMesh& Sphere() const { return m_sphere; }
    const GpuMesh& Plane() const { return m_plane; }

private:
    static std::vector<Vertex> BoxVertices();
    static std::vector<Vertex> CylinderVertices(int segments);
    static std::vector<Vertex> SphereVertices(int rings, int segments);
    static std::vector<Vertex> PlaneVertices();

    GpuMesh m_box;
    GpuMesh m_cylinder;
    GpuMesh m_sphere;
    GpuMesh m_plane;
};

} // namespace render
