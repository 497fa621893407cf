/*
 * Builds, grows and queries a box held as its two corners. The tests rely on min not exceeding max
 * on each axis, which FromCenterSize ensures by taking the size's absolute value.
 */
#include "engine/Bounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Bounds Bounds::FromCenterSize(const Vec3& center, const Vec3& size)
{
    Vec3 half = glm::abs(size) * 0.5f;
    return {center - half, center + half};
}

bool Bounds::Contains(const Vec3& point) const
{
    return point.x >= m_min.x && point.x <= m_max.x && point.y >= m_min.y && point.y <= m_max.y &&
           point.z >= m_min.z && point.z <= m_max.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& point) const { return glm::clamp(point, m_min, m_max); }

// A default box is the point at the origin, so growing one from it keeps the origin inside.
void Bounds::Encapsulate(const Vec3& point)
{
    m_min = glm::min(m_min, point);
    m_max = glm::max(m_max, point);
}

std::optional<float> Bounds::IntersectRay(const Ray& ray, float maxDistance) const
{
    // Slab test: the ray is inside the box between the largest entry and smallest exit.
    float enter = 0.0f;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        float origin = ray.origin[axis];
        float direction = ray.direction[axis];
        if (std::fabs(direction) < 1e-12f) {
            // A ray parallel to this slab never crosses its faces, so it misses unless it starts
            // between them.
            if (origin < m_min[axis] || origin > m_max[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (m_min[axis] - origin) / direction;
        float t1 = (m_max[axis] - origin) / direction;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // Slabs entered at 2 and 3 and left at 5 and 4 give enter 3 and exit 4, a hit at 3.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) {
            return std::nullopt;
        }
    }
    return enter;
}

} // namespace engine
