#pragma once
// The band of the screen between two controls, in screen pixels: where the factory is seen
// between the main screen's top bar and its order panel.

#include "engine/VectorMath.h"

#include <optional>

namespace engine {
class UIRect;
} // namespace engine

class ScreenBand {
public:
    /// The screen y of `above`'s lower edge and of `below`'s upper edge (y grows downwards),
    /// or nothing when a control is missing or they are not one above the other.
    static std::optional<engine::Vec2> Between(const engine::UIRect* above, const engine::UIRect* below);
};
