#pragma once
// An axis-aligned box in world space, the shape trigger tests and ray casts work on.

#include "engine/Ray.h"
#include "engine/VectorMath.h"

#include <optional>

namespace engine {

class Bounds {
public:
    Bounds() = default;
    Bounds(const Vec3& min, const Vec3& max) : m_min(min), m_max(max) {}
    static Bounds FromCenterSize(const Vec3& center, const Vec3& size);

    const Vec3& Min() const { return m_min; }
    const Vec3& Max() const { return m_max; }
    Vec3 Center() const { return (m_min + m_max) * 0.5f; }
    Vec3 Size() const { return m_max - m_min; }

    /// Touching faces count as overlapping.
    bool Intersects(const Bounds& other) const
    {
        return m_min.x <= other.m_max.x && m_max.x >= other.m_min.x && m_min.y <= other.m_max.y &&
               m_max.y >= other.m_min.y && m_min.z <= other.m_max.z && m_max.z >= other.m_min.z;
    }
    bool Contains(const Vec3& point) const;
    Vec3 ClosestPoint(const Vec3& point) const;
    void Encapsulate(const Vec3& point);
    /// Distance along the ray to where it enters the box (0 when it starts inside), or
    /// nothing when it misses within `maxDistance`.
    std::optional<float> IntersectRay(const Ray& ray, float maxDistance) const;

private:
    Vec3 m_min{0.0f};
    Vec3 m_max{0.0f};
};

} // namespace engine
