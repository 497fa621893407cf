#include "model/WeaponShape.h"

#include <array>

const WeaponShape& WeaponShape::Of(FloorType type)
{
    static const std::array<WeaponShape, 6> SHAPES = {{
        {1, 3, {48.79998f, 156.9f}}, // Sword
        {2, 2, {102.5f, 103.7f}},    // Axe
        {2, 2, {102.8f, 101.7f}},    // Shield
        {2, 1, {104.96f, 48.6f}},    // Dagger
        {1, 1, {50.4f, 49.5f}},      // Ring
        {1, 1, {50.4f, 49.5f}},      // empty
    }};
    const auto index = static_cast<size_t>(type);
    return SHAPES[index < SHAPES.size() ? index : SHAPES.size() - 1];
}
