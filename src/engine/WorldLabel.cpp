/*
 * Works out where a floating label is drawn so that it stays inside the safe area. Placement
 * projects the label and its object to window boxes, lets Shift decide in pixels whether and how
 * far to move, then turns that shift into a world offset along the camera's axes. An empty result
 * means hidden, whereas a zero offset means drawn in place.
 */
#include "engine/WorldLabel.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScreenBox.h"
#include "engine/Transform.h"

#include <cmath>

namespace engine {

namespace {

// The shift along one axis. With an area of 0 to 100, a label at -10 to 20 moves by 10, one at 90
// to 120 by -20, and one at 50 to 200, being too long, by -75 to share the area's centre.
float AxisShift(float low, float high, float areaLow, float areaHigh)
{
    if (high - low > areaHigh - areaLow) {
        return (areaLow + areaHigh - low - high) * 0.5f;
    }
    if (low < areaLow) {
        return areaLow - low;
    }
    return high > areaHigh ? areaHigh - high : 0.0f;
}

bool Overlaps(const Rect& a, const Rect& b)
{
    // Strict comparisons: boxes that merely touch along an edge do not overlap.
    return a.min.x < b.Max().x && a.Max().x > b.min.x && a.min.y < b.Max().y && a.Max().y > b.min.y;
}

/// World units one window pixel spans at `depth` in front of `camera`.
float WorldPerPixel(const Camera& camera, float depth)
{
    const auto height = static_cast<float>(Engine::Instance().GetScreen().Height());
    // An orthographic view spans the same height at any depth; a perspective one widens with it,
    // so a 60 degree view at depth 10 spans about 11.5 units.
    const float span = camera.Orthographic() ? 2.0f * camera.OrthographicSize()
                                             : 2.0f * depth * std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    return span / height;
}

} // namespace

WorldLabel* WorldLabel::Attach(GameObject* label, const Transform* object)
{
    if (label == nullptr) {
        return nullptr;
    }
    // Reuses a component already there, so attaching again only changes the object.
    auto* component = label->GetComponent<WorldLabel>();
    if (component == nullptr) {
        component = label->AddComponent<WorldLabel>();
    }
    component->SetObject(object);
    return component;
}

std::optional<Vec2> WorldLabel::Shift(const Rect& label, const std::optional<Rect>& object, const Rect& safeArea)
{
    if (!object || !Overlaps(*object, safeArea)) {
        return std::nullopt;
    }
    return Vec2(AxisShift(label.min.x, label.Max().x, safeArea.min.x, safeArea.Max().x),
                AxisShift(label.min.y, label.Max().y, safeArea.min.y, safeArea.Max().y));
}

std::optional<Vec3> WorldLabel::Placement(const Camera& camera, const Rect& safeArea) const
{
    const std::optional<Rect> own = ScreenBox::Of(transform(), camera);
    if (!own) {
        return std::nullopt;
    }
    const std::optional<Rect> object = m_object != nullptr ? ScreenBox::Of(*m_object, camera, &transform()) : own;
    const std::optional<Vec2> shift = Shift(*own, object, safeArea);
    if (!shift) {
        return std::nullopt;
    }
    if (*shift == Vec2(0.0f)) {
        return Vec3(0.0f);
    }
    // Window pixels grow rightward and downward; the shift is made at the label's depth.
    const float perPixel = WorldPerPixel(camera, camera.WorldToScreenPoint(transform().Position()).z);
    const Quat rotation = camera.transform().Rotation();
    // The y term is subtracted because a positive pixel shift goes down while the camera's up axis
    // points up.
    return (rotation * Vec3(1.0f, 0.0f, 0.0f) * shift->x - rotation * Vec3(0.0f, 1.0f, 0.0f) * shift->y) * perPixel;
}

} // namespace engine
