#pragma once
// The vertex layout every mesh and streamed batch shares (attribute locations 0 to 3).

#include "engine/VectorMath.h"

namespace render {

struct Vertex {
    engine::Vec3 position{0.0f};
    engine::Vec3 normal{0.0f, 1.0f, 0.0f};
    engine::Vec2 uv{0.0f};
    engine::Vec4 color{1.0f};
};

} // namespace render
