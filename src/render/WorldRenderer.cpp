/*
 * Walks the camera's scene once a frame, gathers what is visible into lists of shapes, labels and
 * particle vertices, then draws those lists in passes. Tint and shift travel down the tree as
 * arguments, so siblings do not affect one another. Camera matrices, axes and safe area are stored
 * before the walk, because gathering and depth sorting read them. Opaque shapes come first and
 * fill the depth buffer; transparent shapes, particles and labels follow with depth writes off.
 */
#include "render/WorldRenderer.h"

#include "render/PrimitiveMeshes.h"
#include "render/ShaderProgram.h"
#include "render/SpriteCache.h"
#include "render/TextCache.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshShape.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SplinePath.h"
#include "engine/TextMesh.h"
#include "engine/UIRoot.h"
#include "engine/WorldLabel.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace render {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// Where the light comes from: high, a little from the camera's side.
const Vec3 TOWARD_LIGHT(0.35f, 1.0f, -0.55f);
constexpr float RAIL_WIDTH = 0.32f;
constexpr float RAIL_HEIGHT = 0.06f;
// The length aimed at for one straight piece of rail; the real pieces are the path divided evenly,
// so they are usually a little shorter.
constexpr float RAIL_SEGMENT = 0.4f;
// Bounds the boxes one path can add. At 0.4 a piece the cap is reached at a length of 96; longer
// paths get longer pieces instead of more.
constexpr int RAIL_MAX_SEGMENTS = 240;
const Color RAIL_COLOR(0.30f, 0.26f, 0.22f, 1.0f);
// TextMesh labels are drawn from glyphs of this many pixels, outlined so they read on
// any background.
constexpr int WORLD_TEXT_PIXELS = 64;
constexpr int WORLD_TEXT_OUTLINE = 4;

// Appends two triangles that share the diagonal from corner 0 to corner 2. The v coordinate is 0
// on the `halfUp` edge and 1 opposite, so a texture's first row lands at the top. The normal is a
// filler: the quads are drawn with lighting off.
void AddQuad(std::vector<Vertex>& out, const Vec3& centre, const Vec3& halfRight, const Vec3& halfUp,
             const Color& color)
{
    const Vec3 corners[4] = {centre - halfRight + halfUp, centre + halfRight + halfUp, centre + halfRight - halfUp,
                             centre - halfRight - halfUp};
    const Vec2 uvs[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out.push_back(Vertex{corners[i], Vec3(0, 1, 0), uvs[i], color});
    }
}

} // namespace

WorldRenderer::WorldRenderer(const ShaderProgram& shader, const ShaderProgram& instancedShader,
                             const PrimitiveMeshes& meshes, SpriteCache& sprites, TextCache& texts)
    : m_shader(shader), m_instancedShader(instancedShader), m_meshes(meshes), m_sprites(sprites), m_texts(texts)
{
}

// Frees just the buffers owned here; the shaders, meshes and caches are borrowed references and
// are left to their owner.
void WorldRenderer::Destroy()
{
    m_instances.Destroy();
    m_stream.Destroy();
}

void WorldRenderer::Draw(float aspect)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    // Kept for the walk below, which places world labels with it; refreshed on each call that
    // finds a camera.
    m_camera = camera;
    m_safeArea = engine::Engine::Instance().GetScreen().SafeArea();
    m_view = camera->ViewMatrix();
    m_viewProjection = camera->ProjectionMatrix(aspect) * m_view;
    const engine::Quat rotation = camera->transform().Rotation();
    m_cameraRight = rotation * Vec3(1.0f, 0.0f, 0.0f);
    m_cameraUp = rotation * Vec3(0.0f, 1.0f, 0.0f);

    // Clearing keeps the vectors' capacity, so a steady scene soon stops allocating.
    m_opaque.clear();
    m_transparent.clear();
    m_textDraws.clear();
    m_particleVertices.clear();
    // The roots come from the camera's own scene. White and a zero shift are the neutral values
    // for tint and placement.
    for (const engine::Transform* root : camera->gameObject().GetScene()->Roots()) {
        Collect(*root, engine::COLOR_WHITE, Vec3(0.0f));
    }

    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_sprites.White().id);
    DrawShapes();

    // Particles and labels must not write depth, or a near particle would cut out others drawn
    // behind it later. It is set here as well because DrawShapes() returns early when there are no
    // shapes.
    glDepthMask(GL_FALSE);
    m_shader.Use();
    m_shader.SetLit(false);
    // Particle and label vertices are already in world space, so no model matrix takes part.
    m_shader.SetMvp(m_viewProjection);
    m_shader.SetColor(engine::COLOR_WHITE);
    m_stream.Stream(m_particleVertices);
    DrawTexts();
    // glClear() obeys the depth mask: left off, the next clear of the depth buffer would do
    // nothing.
    glDepthMask(GL_TRUE);
}

// Visits a node before its children. An early return drops the whole subtree, not just this node.
void WorldRenderer::Collect(const engine::Transform& node, const Color& inherited, const Vec3& inheritedShift)
{
    const engine::GameObject& object = node.gameObject();
    if (!object.ActiveSelf() || object.Destroyed()) {
        return;
    }
    if (object.GetComponent<engine::UIRoot>() != nullptr) {
        return;
    }
    Vec3 shift = inheritedShift;
    if (const auto* label = object.GetComponent<engine::WorldLabel>(); label != nullptr && label->Enabled()) {
        const std::optional<Vec3> placement = label->Placement(*m_camera, m_safeArea);
        // A label without a placement hides everything below it too.
        if (!placement) {
            return;
        }
        // Added to the shift from above, so nested world labels accumulate their placements.
        shift += *placement;
    }
    Color tint = inherited;
    if (const auto* animator = object.GetComponent<engine::Animator>(); animator != nullptr && animator->Enabled()) {
        // Tints multiply down the tree: a parent's alpha of 0.5 and a child's of 0.5 leave 0.25
        // for the shapes and texts below.
        tint *= animator->Tint();
    }
    // The matrix is worked out at the first MeshShape and reused for further ones on the same
    // object; nodes without shapes skip the cost.
    bool hasWorldMatrix = false;
    Mat4 world(1.0f);
    for (const auto& component : object.Components()) {
        if (!component->Enabled() || component->Destroyed()) {
            continue;
        }
        if (const auto* shape = dynamic_cast<const engine::MeshShape*>(component.get())) {
            if (!hasWorldMatrix) {
                world = node.LocalToWorldMatrix();
                // Added to the translation column, so the shift is in world units and the node's
                // rotation and scale do not alter it.
                world[3] += engine::Vec4(shift, 0.0f);
                hasWorldMatrix = true;
            }
            CollectShape(*shape, world, tint);
        } else if (const auto* path = dynamic_cast<const engine::SplinePath*>(component.get())) {
            // Paths and particles take neither the inherited tint nor the shift.
            CollectPath(*path);
        } else if (const auto* particles = dynamic_cast<const engine::ParticleSystem*>(component.get())) {
            CollectParticles(*particles);
        } else if (const auto* text = dynamic_cast<const engine::TextMesh*>(component.get())) {
            const Vec3 position = node.Position() + shift;
            m_textDraws.push_back(TextDraw{text, text->GetColor() * tint, position, Depth(position)});
        }
    }
    for (const engine::Transform* child : node.Children()) {
        Collect(*child, tint, shift);
    }
}

// The size is applied inside the node's matrix, so it stretches the shape along the node's own
// axes.
void WorldRenderer::CollectShape(const engine::MeshShape& shape, const Mat4& world, const Color& tint)
{
    const Vec3 size = shape.Size();
    const Color color = shape.GetColor() * tint;
    switch (shape.GetPrimitive()) {
    case engine::Primitive::Box:
        AddShape(m_meshes.Box(), glm::scale(world, size), color);
        break;
    case engine::Primitive::Cylinder:
        AddShape(m_meshes.Cylinder(), glm::scale(world, size), color);
        break;
    case engine::Primitive::Sphere:
        AddShape(m_meshes.Sphere(), glm::scale(world, size), color);
        break;
    case engine::Primitive::Plane:
        AddShape(m_meshes.Plane(), glm::scale(world, size), color);
        break;
    case engine::Primitive::Capsule: {
        // Round ends as wide as the capsule; the straight part fills the rest of its height.
        const float diameter = std::min(size.x, size.z);
        // For a size of (1, 2, 1) the diameter is 1 and the body 1, with the sphere centres at
        // -0.5 and 0.5. A capsule lower than its diameter gets a body of 0: both spheres meet at
        // the centre and its height becomes the diameter.
        const float body = std::max(size.y - diameter, 0.0f);
        AddShape(m_meshes.Cylinder(), glm::scale(world, Vec3(size.x, body, size.z)), color);
        for (float end : {-0.5f, 0.5f}) {
            // Moved before scaling, so the offset is not multiplied by the sphere's size.
            const Mat4 cap = glm::translate(world, Vec3(0.0f, end * body, 0.0f));
            AddShape(m_meshes.Sphere(), glm::scale(cap, Vec3(size.x, diameter, size.z)), color);
        }
        break;
    }
    }
}

// Sorts by alpha: 0 or less is dropped, below 1 goes to the blended list with a depth, and the
// rest is opaque. The depth is that of the model's origin, so large overlapping transparent shapes
// are ordered by origin, not by nearest surface.
void WorldRenderer::AddShape(const GpuMesh& mesh, const Mat4& model, const Color& color)
{
    if (color.a <= 0.0f) {
        return;
    }
    DrawBatcher::Shape draw{&mesh, model, color, 0.0f};
    if (color.a < 1.0f) {
        draw.depth = Depth(Vec3(model[3]));
        m_transparent.push_back(draw);
    } else {
        m_opaque.push_back(draw);
    }
}

void WorldRenderer::CollectPath(const engine::SplinePath& path)
{
    // A closed path is a loop whose far side is only the invisible jump back to its
    // start; the part travelled in view is authored as scenery where it matters.
    const float length = path.Length();
    if (path.Closed() || path.Points().size() < 2 || length <= 0.0f) {
        return;
    }
    // Rounded up: a length of 1 gives 2.5, so 3 pieces; a length of 100 gives 250, held to 240.
    const int segments = std::clamp(static_cast<int>(std::ceil(length / RAIL_SEGMENT)), 1, RAIL_MAX_SEGMENTS);
    Vec3 from = path.Evaluate(0.0);
    for (int i = 1; i <= segments; ++i) {
        const Vec3 to = path.Evaluate(static_cast<double>(i) / segments);
        const Vec3 along = to - from;
        const float span = glm::length(along);
        // Skips points that coincide, where the division below would fail.
        if (span > 1e-4f) {
            const Vec3 forward = along / span;
            // For a nearly vertical piece the cross product with the y axis shrinks toward zero
            // and cannot be normalised reliably, so the x axis stands in.
            const Vec3 side = std::abs(forward.y) > 0.99f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
            const Vec3 up = glm::cross(forward, side);
            Mat4 model(1.0f);
            model[0] = engine::Vec4(side * RAIL_WIDTH, 0.0f);
            model[1] = engine::Vec4(up * RAIL_HEIGHT, 0.0f);
            // The extra 0.02 lengthens the box past both ends, so neighbouring pieces overlap
            // instead of merely touching.
            model[2] = engine::Vec4(forward * (span + 0.02f), 0.0f);
            // Lowered by half the rail's height, which puts its top face on the path.
            model[3] = engine::Vec4((from + to) * 0.5f - up * (RAIL_HEIGHT * 0.5f), 1.0f);
            AddShape(m_meshes.Box(), model, RAIL_COLOR);
        }
        from = to;
    }
}

// Builds the squares from the camera's axes, so they face it without a matrix each, and joins all
// systems into one vertex list for a single stream.
void WorldRenderer::CollectParticles(const engine::ParticleSystem& particles)
{
    for (const engine::ParticleSystem::Particle& particle : particles.Particles()) {
        const float half = particle.size * 0.5f;
        AddQuad(m_particleVertices, particle.position, m_cameraRight * half, m_cameraUp * half, particle.color);
    }
}

void WorldRenderer::DrawShapes()
{
    // Blending depends on order, so the farthest transparent shapes go first; opaque ones can be
    // grouped because the depth test settles them.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const DrawBatcher::Shape& a, const DrawBatcher::Shape& b) { return a.depth > b.depth; });
    m_batcher.Clear();
    m_batcher.AddGrouped(m_opaque, m_viewProjection);
    // Taken before the transparent shapes are added: it marks where their batches begin in the
    // shared list.
    const size_t opaqueBatches = m_batcher.Batches().size();
    m_batcher.AddInOrder(m_transparent, m_viewProjection);
    if (m_batcher.Batches().empty()) {
        return;
    }
    // One upload holds the instances of both passes, so it must come before either is drawn.
    m_instances.Fill(m_batcher.Instances());
    m_instancedShader.Use();
    m_instancedShader.SetLightDirection(TOWARD_LIGHT);
    m_instancedShader.SetLit(true);
    m_instancedShader.SetColor(engine::COLOR_WHITE);
    glDepthMask(GL_TRUE);
    DrawBatches(0, opaqueBatches);
    glDepthMask(GL_FALSE);
    DrawBatches(opaqueBatches, m_batcher.Batches().size());
}

// Draws the half-open range from `first` up to but not including `end`; equal bounds draw nothing.
void WorldRenderer::DrawBatches(size_t first, size_t end) const
{
    for (size_t i = first; i < end; ++i) {
        const DrawBatcher::Batch& batch = m_batcher.Batches()[i];
        batch.mesh->DrawInstanced(m_instances, batch.first, batch.count);
    }
}

void WorldRenderer::DrawTexts()
{
    // Labels are read, not seen in depth: drawn over the geometry, far ones first.
    std::sort(m_textDraws.begin(), m_textDraws.end(),
              [](const TextDraw& a, const TextDraw& b) { return a.depth > b.depth; });
    // With no depth test, the sorted order alone decides which label ends up on top.
    glDisable(GL_DEPTH_TEST);
    for (const TextDraw& draw : m_textDraws) {
        DrawText(draw);
    }
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, m_sprites.White().id);
}

void WorldRenderer::DrawText(const TextDraw& draw)
{
    const Texture* texture = m_texts.Get(draw.text->GetText(), WORLD_TEXT_PIXELS, 0, TextCache::Align::Center, WORLD_TEXT_OUTLINE);
    if (texture == nullptr || draw.color.a <= 0.0f) {
        return;
    }
    const engine::Transform& node = draw.text->transform();
    // Size() is the height of one text line: with a line height of 80 pixels, a texture 160 high
    // and a size of 0.5 give a quad 1.0 high. The width then follows the texture's proportions.
    const float height = draw.text->Size() * static_cast<float>(texture->height) /
                         static_cast<float>(m_texts.LineHeight(WORLD_TEXT_PIXELS));
    const float width = height * static_cast<float>(texture->width) / static_cast<float>(texture->height);
    const engine::Quat rotation = node.Rotation();
    const Vec3 right = draw.text->FaceCamera() ? m_cameraRight : rotation * Vec3(1, 0, 0);
    const Vec3 up = draw.text->FaceCamera() ? m_cameraUp : rotation * Vec3(0, 1, 0);
    const Vec3 scale = node.LossyScale();
    std::vector<Vertex> quad;
    // The object's scale applies to camera-facing labels too, though its rotation does not.
    AddQuad(quad, draw.position, right * (width * 0.5f * scale.x), up * (height * 0.5f * scale.y), draw.color);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    m_stream.Stream(quad);
}

// The z coordinate in view space, from the matrix Draw() stored; used here just to compare
// distances when sorting.
float WorldRenderer::Depth(const Vec3& world) const { return (m_view * engine::Vec4(world, 1.0f)).z; }

} // namespace render
