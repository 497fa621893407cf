/*
 * Builds the vertex lists of the unit shapes and uploads each once. Every shape is a plain
 * triangle list without shared indices, so a corner is repeated with the normal of each face it
 * belongs to. Vertex colours are white, leaving the tint to the draw. Create() needs a current GL
 * context, while the vertex builders only compute.
 */
#include "render/PrimitiveMeshes.h"

#include <array>
#include <cmath>

namespace render {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float PI = 3.14159265358979f;

void AddQuad(std::vector<Vertex>& out, const std::array<Vec3, 4>& corners, const Vec3& normal)
{
    const std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the edge.
    for (int index : {0, 1, 2, 0, 2, 3}) {
        const auto i = static_cast<size_t>(index);
        out.push_back(Vertex{corners[i], normal, uvs[i], engine::Vec4(1.0f)});
    }
}

} // namespace

void PrimitiveMeshes::Create()
{
    m_box.Upload(BoxVertices());
    // Each segment takes 12 vertices, six for the side and three per cap, so 24 segments make 288.
    // The sphere has 12 * 20 * 6 = 1440.
    m_cylinder.Upload(CylinderVertices(24));
    m_sphere.Upload(SphereVertices(12, 20));
    m_plane.Upload(PlaneVertices());
}

void PrimitiveMeshes::Destroy()
{
    m_box.Destroy();
    m_cylinder.Destroy();
    m_sphere.Destroy();
    m_plane.Destroy();
}

std::vector<Vertex> PrimitiveMeshes::BoxVertices()
{
    std::vector<Vertex> out;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 normal(0.0f);
            normal[axis] = sign;
            Vec3 u(0.0f);
            Vec3 v(0.0f);
            // The two other axes span the face. For axis 0 and sign 1 the centre is (0.5, 0, 0), u
            // runs along y and v along z, so the corners go from (0.5, -0.5, -0.5) to (0.5, 0.5,
            // 0.5). u and v do not change with the sign, so opposite faces wind in opposite
            // directions seen from outside.
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 centre = normal * 0.5f;
            AddQuad(out, {centre - u - v, centre + u - v, centre + u + v, centre - u + v}, normal);
        }
    }
    return out;
}

std::vector<Vertex> PrimitiveMeshes::CylinderVertices(int segments)
{
    std::vector<Vertex> out;
    const Vec3 top(0.0f, 0.5f, 0.0f);
    const Vec3 bottom(0.0f, -0.5f, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 d0(std::cos(a0) * 0.5f, 0.0f, std::sin(a0) * 0.5f);
        const Vec3 d1(std::cos(a1) * 0.5f, 0.0f, std::sin(a1) * 0.5f);
        // The offsets have length 0.5, so doubling makes them unit normals. Each edge keeps its
        // own normal, which shades the side as round.
        const Vec3 n0 = d0 * 2.0f;
        const Vec3 n1 = d1 * 2.0f;
        for (const auto& [p, n] : {std::pair{bottom + d0, n0}, std::pair{bottom + d1, n1}, std::pair{top + d1, n1},
                                   std::pair{bottom + d0, n0}, std::pair{top + d1, n1}, std::pair{top + d0, n0}}) {
            out.push_back(Vertex{p, n, Vec2(0.0f), engine::Vec4(1.0f)});
        }
        for (const Vec3& cap : {top, bottom}) {
            // The caps lie at y = 0.5 and -0.5, so doubling gives normals of 1 and -1.
            const Vec3 normal(0.0f, cap.y * 2.0f, 0.0f);
            for (const Vec3& p : {cap, cap + d0, cap + d1}) {
                out.push_back(Vertex{p, normal, Vec2(0.0f), engine::Vec4(1.0f)});
            }
        }
    }
    return out;
}

std::vector<Vertex> PrimitiveMeshes::SphereVertices(int rings, int segments)
{
    auto point = [rings, segments](int ring, int segment) {
        // theta runs from the top pole to the bottom one. At a pole all segments meet in one
        // point, so one triangle of each quad there has practically no area.
        const float theta = PI * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * PI * static_cast<float>(segment) / static_cast<float>(segments);
        return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    std::vector<Vertex> out;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::array<Vec3, 4> quad{point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)};
            for (int index : {0, 1, 2, 0, 2, 3}) {
                const Vec3& unit = quad[static_cast<size_t>(index)];
                // On a unit sphere the position is its own normal; halving only the position gives
                // a diameter of 1.
                out.push_back(Vertex{unit * 0.5f, unit, Vec2(0.0f), engine::Vec4(1.0f)});
            }
        }
    }
    return out;
}

std::vector<Vertex> PrimitiveMeshes::PlaneVertices()
{
    std::vector<Vertex> out;
    AddQuad(out, {Vec3(-0.5f, 0.0f, -0.5f), Vec3(0.5f, 0.0f, -0.5f), Vec3(0.5f, 0.0f, 0.5f), Vec3(-0.5f, 0.0f, 0.5f)},
            Vec3(0.0f, 1.0f, 0.0f));
    return out;
}

} // namespace render
