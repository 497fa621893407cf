#pragma once
// An axis-aligned 2D rectangle: lower-left corner and size (y grows upward).

#include "engine/VectorMath.h"

namespace engine {

struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    /// Edges count as inside.
    bool Contains(const Vec2& point) const
    {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
};

} // namespace engine
