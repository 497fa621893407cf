#pragma once
// The footprint of each weapon type in the tray grid and where its level images sit, as the
// floor types' description (RefFloorType) gives them.

#include "core/GameTypes.h"
#include "engine/VectorMath.h"

struct WeaponShape {
    /// Cells across (1 or 2) and down (1 to 3).
    int columns = 1;
    int rows = 1;
    /// Anchored position of every level image: right of and above the object's origin.
    engine::Vec2 offset{0.0f};

    /// The shape of a weapon type; `empty` (no type) and a type not described have a 1 x 1
    /// footprint with the images at the origin.
    static WeaponShape Of(FloorType type);
};
