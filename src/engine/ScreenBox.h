#pragma once
// The window-pixel box (origin top-left, y growing downward) of what a subtree draws, its
// shapes and its 3D texts, as a camera sees it: what world labels are kept on screen by.

#include "engine/Rect.h"

#include <optional>

namespace engine {

class Camera;
class Transform;

class ScreenBox {
public:
    /// The box of the shapes and texts of `root` and its active descendants, leaving out the
    /// subtree of `skip` (may be null); nothing when they draw nothing or a part of them
    /// lies behind the camera.
    static std::optional<Rect> Of(const Transform& root, const Camera& camera, const Transform* skip = nullptr);
};

} // namespace engine
