#pragma once
// Colours are RGBA floats in 0..1, the form the renderer multiplies with.

#include "engine/VectorMath.h"

namespace engine {

using Color = Vec4;

inline const Color COLOR_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace engine
