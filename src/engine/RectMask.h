#pragma once
// Clips the interface controls on this object and below it to this object's UIRect: they
// are drawn only inside it and the interface ray cast hits them only there. Masks nest;
// the clip of a control is the intersection of every enabled mask from it up.

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/VectorMath.h"

#include <optional>

namespace engine {

class Transform;

class RectMask : public Component {
public:
    /// The clip of `node` in canvas units, or nothing when no mask is on it or above it.
    /// Disjoint masks give an empty rectangle (size 0).
    static std::optional<Rect> ClipOf(const Transform& node);
    /// Whether `canvasPoint` lies inside the clip of `node` (always, without a mask).
    static bool Admits(const Transform& node, const Vec2& canvasPoint);
};

} // namespace engine
