#pragma once
// Marks the root of a label that floats in the world beside an object (a counter, a load,
// an earnings pop-up) and keeps it readable: while any part of its object shows inside the
// screen's safe area the label is drawn inside that area, moved in from an edge it would
// cross; while the object is wholly outside the area the label is not drawn. The label's
// own placement is never changed: the renderer asks Placement() every frame it draws.

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/VectorMath.h"

#include <optional>

namespace engine {

class Camera;
class GameObject;

class WorldLabel : public Component {
public:
    /// Makes `label` a world label for `object` (null: the label speaks for itself), or
    /// updates its object; the label's component, null without a label.
    static WorldLabel* Attach(GameObject* label, const Transform* object);

    /// The object the label belongs to (null: the label itself); the scene owns it.
    void SetObject(const Transform* object) { m_object = object; }

    /// The world offset the label is drawn at this frame for `camera` and the screen's
    /// `safeArea`, or nothing when it is hidden (also when the label itself draws nothing
    /// or lies partly behind the camera).
    std::optional<Vec3> Placement(const Camera& camera, const Rect& safeArea) const;

    /// The rule in window pixels: the shift that brings `label` inside `safeArea`, or
    /// nothing when `object` (null: not seen) has no part inside it. A label larger than the
    /// area is centred on it along that axis.
    static std::optional<Vec2> Shift(const Rect& label, const std::optional<Rect>& object, const Rect& safeArea);

private:
    const Transform* m_object = nullptr;
};

} // namespace engine
