#pragma once
// A half-line in world space. The direction is kept unit length by whoever builds it.

#include "engine/VectorMath.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
