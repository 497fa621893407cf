#pragma once
// Draws the 3D world through the main camera: every active MeshShape (lit, depth-tested,
// tinted by the Animators on it and above it), every open SplinePath as a thin rail, the live
// particles as camera-facing squares and TextMeshes as labels drawn over the geometry
// (camera-facing unless a label says otherwise). Subtrees
// under a UIRoot belong to the interface pass and are skipped. Shapes and rail segments are
// drawn as one instanced draw per mesh and pass (DrawBatcher).
//
// Life cycle: made once a GL context is current; Draw() every frame; Destroy() before
// the context goes away. Holds references to the shared GL resources it is given.

#include "render/DrawBatcher.h"
#include "render/GpuMesh.h"
#include "render/InstanceBuffer.h"

#include "engine/Color.h"
#include "engine/Rect.h"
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
    /// `shader` draws particles and labels, `instancedShader` the shapes.
    WorldRenderer(const ShaderProgram& shader, const ShaderProgram& instancedShader, const PrimitiveMeshes& meshes,
                  SpriteCache& sprites, TextCache& texts);

    void Destroy();
    /// Draws the engine's scene through Camera::Main(); nothing without a camera.
    void Draw(float aspect);

private:
    struct TextDraw {
        const engine::TextMesh* text;
        engine::Color color;
        /// Where it is drawn: its object's position, moved by a world label's placement.
        engine::Vec3 position;
        float depth;
    };

    /// `shift` moves what is drawn: the placement of the world label it belongs to.
    void Collect(const engine::Transform& node, const engine::Color& tint, const engine::Vec3& shift);
    void CollectShape(const engine::MeshShape& shape, const engine::Mat4& world, const engine::Color& tint);
    void AddShape(const GpuMesh& mesh, const engine::Mat4& model, const engine::Color& color);
    void CollectPath(const engine::SplinePath& path);
    void CollectParticles(const engine::ParticleSystem& particles);
    void DrawShapes();
    void DrawBatches(size_t first, size_t end) const;
    void DrawTexts();
    void DrawText(const TextDraw& draw);
    float Depth(const engine::Vec3& world) const;

    const ShaderProgram& m_shader;
    const ShaderProgram& m_instancedShader;
    const PrimitiveMeshes& m_meshes;
    SpriteCache& m_sprites;
    TextCache& m_texts;
    GpuMesh m_stream;
    InstanceBuffer m_instances;
    DrawBatcher m_batcher;

    const engine::Camera* m_camera = nullptr;
    engine::Rect m_safeArea;
    engine::Mat4 m_viewProjection{1.0f};
    engine::Mat4 m_view{1.0f};
    engine::Vec3 m_cameraRight{1.0f, 0.0f, 0.0f};
    engine::Vec3 m_cameraUp{0.0f, 1.0f, 0.0f};
    std::vector<DrawBatcher::Shape> m_opaque;
    std::vector<DrawBatcher::Shape> m_transparent;
    std::vector<TextDraw> m_textDraws;
    std::vector<Vertex> m_particleVertices;
};

} // namespace render
