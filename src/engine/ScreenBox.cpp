#include "engine/ScreenBox.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshShape.h"
#include "engine/TextMesh.h"
#include "engine/TextMetrics.h"
#include "engine/Transform.h"

#include <limits>

namespace engine {

namespace {

/// The window-pixel box of the world corners added so far, each projected as it comes, so
/// a label's box costs no allocation on the frames it is drawn.
class CornerBox {
public:
    explicit CornerBox(const Camera& camera) : m_camera(camera) {}

    void Add(const Vec3& corner)
    {
        const Vec3 pixel = m_camera.WorldToScreenPoint(corner);
        m_behind = m_behind || pixel.z <= 0.0f;
        m_low = glm::min(m_low, Vec2(pixel));
        m_high = glm::max(m_high, Vec2(pixel));
        m_empty = false;
    }
    /// Nothing when no corner came or one lies behind the camera.
    std::optional<Rect> Box() const
    {
        if (m_empty || m_behind) {
            return std::nullopt;
        }
        return Rect{m_low, m_high - m_low};
    }

private:
    const Camera& m_camera;
    Vec2 m_low{std::numeric_limits<float>::max()};
    Vec2 m_high{std::numeric_limits<float>::lowest()};
    bool m_empty = true;
    bool m_behind = false;
};

void AddShape(const Transform& node, const MeshShape& shape, CornerBox& corners)
{
    // Every primitive fills the unit box scaled by its size.
    const Mat4& world = node.LocalToWorldMatrix();
    const Vec3 half = shape.Size() * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        corners.Add(Vec3(world * Vec4(half * sign, 1.0f)));
    }
}

void AddText(const Transform& node, const TextMesh& text, const Camera& camera, CornerBox& corners)
{
    // One line as high as the text's size, as wide as the font sets it.
    const TextMetrics& metrics = Engine::Instance().GetTextMetrics();
    const float height = text.Size();
    const float lineHeight = metrics.LineHeight(height);
    const float width = lineHeight > 0.0f ? metrics.LineWidth(text.GetText(), height) * height / lineHeight : 0.0f;
    const Quat rotation = text.FaceCamera() ? camera.transform().Rotation() : node.Rotation();
    const Vec3 scale = node.LossyScale();
    const Vec3 halfRight = rotation * Vec3(1.0f, 0.0f, 0.0f) * (width * 0.5f * scale.x);
    const Vec3 halfUp = rotation * Vec3(0.0f, 1.0f, 0.0f) * (height * 0.5f * scale.y);
    const Vec3 centre = node.Position();
    for (const Vec3& corner : {centre - halfRight - halfUp, centre + halfRight - halfUp, centre - halfRight + halfUp,
                               centre + halfRight + halfUp}) {
        corners.Add(corner);
    }
}

void Collect(const Transform& node, const Camera& camera, const Transform* skip, CornerBox& corners)
{
    const GameObject& object = node.gameObject();
    if (&node == skip || !object.ActiveSelf() || object.Destroyed()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (!component->Enabled() || component->Destroyed()) {
            continue;
        }
        if (const auto* shape = dynamic_cast<const MeshShape*>(component.get())) {
            AddShape(node, *shape, corners);
        } else if (const auto* text = dynamic_cast<const TextMesh*>(component.get())) {
            AddText(node, *text, camera, corners);
        }
    }
    for (const Transform* child : node.Children()) {
        Collect(*child, camera, skip, corners);
    }
}

} // namespace

std::optional<Rect> ScreenBox::Of(const Transform& root, const Camera& camera, const Transform* skip)
{
    CornerBox corners(camera);
    Collect(root, camera, skip, corners);
    return corners.Box();
}

} // namespace engine
