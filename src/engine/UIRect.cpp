/*
 * Computes a control's size and place from its anchors, pivot and size delta. Sizes are worked out
 * on demand by climbing the parents, while the position is stored in the Transform. Since a stored
 * position does not follow a resized parent, each placement remembers the parent's rectangle and
 * FollowParentRect later makes up the difference. The screen queries go through the UIRoot above
 * the control.
 */
#include "engine/UIRect.h"

#include "engine/GameObject.h"
#include "engine/JsonSettings.h"
#include "engine/Scene.h"
#include "engine/UIRoot.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

void UIRect::Load(const nlohmann::json& settings)
{
    m_anchorMin = JsonSettings::Vector2(settings, "anchorMin", m_anchorMin);
    m_anchorMax = JsonSettings::Vector2(settings, "anchorMax", m_anchorMax);
    m_pivot = JsonSettings::Vector2(settings, "pivot", m_pivot);
    m_sizeDelta = JsonSettings::Vector2(settings, "size", m_sizeDelta);
    // Read second with the "size" value as its default, so "sizeDelta" wins when both keys are
    // given.
    m_sizeDelta = JsonSettings::Vector2(settings, "sizeDelta", m_sizeDelta);
    ++s_layoutVersion;
    if (settings.contains("anchoredPosition")) {
        SetAnchoredPosition(JsonSettings::Vector2(settings, "anchoredPosition", AnchoredPosition()));
    }
    RememberParentRect();
}

namespace {

const UIRect* ParentControl(const Transform& node)
{
    const Transform* parent = node.Parent();
    return parent != nullptr ? parent->gameObject().GetComponent<UIRect>() : nullptr;
}

} // namespace

Rect UIRect::ParentRect() const
{
    if (const UIRect* parentRect = ParentControl(transform())) {
        return parentRect->LocalRect();
    }
    Vec2 canvas = UIRoot::CanvasSize();
    return {canvas * -0.5f, canvas};
}

Vec2 UIRect::AnchorReference() const { return AnchorReferenceIn(ParentRect()); }

Vec2 UIRect::AnchorReferenceIn(const Rect& parent) const
{
    // On an 800 by 600 canvas (min -400, -300), anchors (0, 0) to (1, 0) with pivot 0.5 give the
    // fraction (0.5, 0) and so the point (0, -300).
    return parent.min + parent.size * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void UIRect::RememberParentRect()
{
    m_placed = true;
    m_placedParent = ParentControl(transform());
    m_placedIn = ParentRect();
}

void UIRect::FollowParentRect()
{
    const Rect now = ParentRect();
    const bool changed = now.min != m_placedIn.min || now.size != m_placedIn.size;
    // Widening the canvas from 800 to 1000 moves the reference of a control anchored at x = 1 from
    // 400 to 500, so it shifts by 100. After a re-parenting the old rectangle belongs to another
    // parent, so it is only replaced.
    if (m_placed && changed && ParentControl(transform()) == m_placedParent) {
        Vec2 shift = AnchorReferenceIn(now) - AnchorReferenceIn(m_placedIn);
        transform().SetLocalPosition(transform().LocalPosition() + Vec3(shift, 0.0f));
    }
    RememberParentRect();
}

// The order of the components does not matter: a parent's rectangle depends on sizes and pivots,
// not on the positions this loop changes.
void UIRect::FollowAll(const Scene& scene)
{
    for (Component* component : scene.AllComponents()) {
        if (auto* rect = dynamic_cast<UIRect*>(component)) {
            rect->FollowParentRect();
        }
    }
}

Vec2 UIRect::AnchoredPosition() const { return Vec2(transform().LocalPosition()) - AnchorReference(); }

void UIRect::SetAnchoredPosition(const Vec2& position)
{
    Vec2 local = AnchorReference() + position;
    transform().SetLocalPosition(Vec3(local, transform().LocalPosition().z));
    RememberParentRect();
}

Vec2 UIRect::Size() const { return ParentRect().size * (m_anchorMax - m_anchorMin) + m_sizeDelta; }

Rect UIRect::LocalRect() const
{
    Vec2 size = Size();
    return {-m_pivot * size, size};
}

Rect UIRect::CanvasRect() const
{
    Rect local = LocalRect();
    const UIRoot* root = UIRoot::Of(transform());
    if (root == nullptr) {
        return local;
    }
    Mat4 toRoot = root->NodeToRoot(transform());
    Vec2 low(0.0f);
    Vec2 high(0.0f);
    for (int corner = 0; corner < 4; ++corner) {
        // The bits of corner pick the sides: 1 is lower right, 2 upper left. All four are needed
        // because rotation can make any of them the extreme.
        Vec2 point = local.min + local.size * Vec2(static_cast<float>(corner & 1), static_cast<float>(corner >> 1));
        Vec2 canvas = root->RootLocalToCanvas(Vec3(toRoot * Vec4(point, 0.0f, 1.0f)));
        low = corner == 0 ? canvas : glm::min(low, canvas);
        high = corner == 0 ? canvas : glm::max(high, canvas);
    }
    return {low, high - low};
}

std::optional<Vec2> UIRect::ScreenPointToLocal(const Vec2& pixel) const
{
    const UIRoot* root = UIRoot::Of(transform());
    if (root == nullptr) {
        return std::nullopt;
    }
    Mat4 toRoot = root->NodeToRoot(transform());
    if (std::fabs(glm::determinant(toRoot)) < 1e-12f) {
        return std::nullopt;
    }
    Vec3 rootPoint = root->CanvasToRootLocal(UIRoot::ScreenToCanvas(pixel));
    // The pointer is a line along z through the flat canvas: meet the control's plane z = 0.
    Mat4 toLocal = glm::inverse(toRoot);
    Vec3 origin = Vec3(toLocal * Vec4(rootPoint, 1.0f));
    Vec3 along = Vec3(toLocal * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    // Slides along the line until z is 0: origin (5, 0, 2) with along (1, 0, 1) becomes (3, 0, 0).
    // A line parallel to the plane has no single meeting point, so origin is then kept as it is.
    if (std::fabs(along.z) > 1e-9f) {
        origin -= along * (origin.z / along.z);
    }
    return Vec2(origin);
}

bool UIRect::ContainsScreenPoint(const Vec2& pixel) const
{
    std::optional<Vec2> local = ScreenPointToLocal(pixel);
    return local && LocalRect().Contains(*local);
}

Vec2 UIRect::ScreenCenter() const { return UIRoot::CanvasToScreen(CanvasRect().Center()); }

} // namespace engine
