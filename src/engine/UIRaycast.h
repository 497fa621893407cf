#pragma once
// Which interface control is under a window pixel. Controls are drawn root by root in
// sort order (equal orders in scene order), each root depth first in sibling order; a
// later control is on top. The hit is the topmost active Graphic that is a raycast
// target, not under a fade group that lets rays through, whose UIRect contains the
// point and whose RectMask clip (if any) admits it. The renderer draws in the same DrawOrder().

#include "engine/VectorMath.h"

#include <vector>

namespace engine {

class Button;
class Graphic;
class Scene;
class UIRoot;

class UIRaycast {
public:
    /// Active graphics of every active root of the engine's scene, bottom first.
    static std::vector<Graphic*> DrawOrder();
    static std::vector<Graphic*> DrawOrder(const Scene& scene);
    /// Active roots by sort order (stable in scene order).
    static std::vector<UIRoot*> SortedRoots(const Scene& scene);
    /// The topmost hit graphic, or nullptr.
    static Graphic* TopmostGraphic(const Vec2& pixel);
    static bool IsPointerOverUI(const Vec2& pixel) { return TopmostGraphic(pixel) != nullptr; }
    /// The Button on the hit graphic's object or its nearest ancestor with one, or nullptr.
    static Button* ButtonAt(const Vec2& pixel);
    static bool Hits(const Graphic& graphic, const Vec2& pixel);
};

} // namespace engine
