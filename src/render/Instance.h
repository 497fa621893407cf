#pragma once
// What an instanced draw reads per copy of a mesh (attribute locations 4 to 11): the
// clip-space transform, the normal matrix of the model transform and the colour.

#include "engine/VectorMath.h"

#include <glm/mat3x3.hpp>

namespace render {

struct Instance {
    engine::Mat4 mvp{1.0f};
    glm::mat3 normalMatrix{1.0f};
    engine::Vec4 color{1.0f};
};

static_assert(sizeof(Instance) == (16 + 9 + 4) * sizeof(float), "instance attributes are tightly packed floats");

} // namespace render
