#pragma once
// Draws the 3D world through the main camera: every active MeshShape (lit, depth-tested,
// tinted by the Animators on it and above it), every open SplinePath as a thin rail, the live
// particles as camera-facing squares and TextMeshes as labels drawn over the geometry
// (camera-facing unless a label says otherwise). Subtrees
// under a UIRoot belong to the interface pass and are skipped.
//
// Life cycle: made once a GL context is current; Draw() every frame; Destroy() before
// the context goes away. Holds references to the shared GL resources it is given.

#include "render/GpuMesh.h"

#include "engine/Color.h"
#include "engine/VectorMath.h"

#include <vector>

namespace engine {
class Camera;
class MeshShape;
class ParticleSystem;
class SplinePath;
class TextMesh;
class Transform;
} // namespace engine

namespace render {

class PrimitiveMeshes;
class ShaderProgram;
class SpriteCache;
class TextCache;

class WorldRenderer {
public:
    WorldRenderer(const ShaderProgram& shader, const PrimitiveMeshes& meshes, SpriteCache& sprites, TextCache& texts);

    void Destroy();
    /// Draws the engine's scene through Camera::Main(); nothing without a camera.
    void Draw(float aspect);

private:
    struct ShapeDraw {
        const GpuMesh* mesh;
        engine::Mat4 model;
        engine::Color color;
        float depth;
    };
    struct TextDraw {
        const engine::TextMesh* text;
        engine::Color color;
        float depth;
    };

    void Collect(const engine::Transform& node, const engine::Color& tint);
    void CollectShape(const engine::MeshShape& shape, const engine::Mat4& world, const engine::Color& tint);
    void AddShape(const GpuMesh& mesh, const engine::Mat4& model, const engine::Color& color);
    void CollectPath(const engine::SplinePath& path);
    void CollectParticles(const engine::ParticleSystem& particles);
    void DrawShapes(const std::vector<ShapeDraw>& shapes) const;
    void DrawTexts();
    void DrawText(const TextDraw& draw);
    float Depth(const engine::Vec3& world) const;

    const ShaderProgram& m_shader;
    const PrimitiveMeshes& m_meshes;
    SpriteCache& m_sprites;
    TextCache& m_texts;
    GpuMesh m_stream;

    engine::Mat4 m_viewProjection{1.0f};
    engine::Mat4 m_view{1.0f};
    engine::Vec3 m_cameraRight{1.0f, 0.0f, 0.0f};
    engine::Vec3 m_cameraUp{0.0f, 1.0f, 0.0f};
    std::vector<ShapeDraw> m_opaque;
    std::vector<ShapeDraw> m_transparent;
    std::vector<TextDraw> m_textDraws;
    std::vector<Vertex> m_particleVertices;
};

} // namespace render
