#pragma once
// The rectangle of an interface control, laid out in its parent's rectangle (the canvas
// when the parent has no UIRect).
//
// The transform's local position is the pivot's place in the parent's rectangle space
// (origin at the parent's pivot); the anchored position is the same point measured from
// the anchor reference point, so tweens and scripts may move either. Size = parent size ×
// (anchorMax − anchorMin) + sizeDelta. LocalRect() is in the control's own space, origin
// at its pivot; drawing and hit tests use it through the transform (scale included).

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/VectorMath.h"

#include <optional>

namespace engine {

class Scene;
class UIRoot;

class UIRect : public Component {
public:
    UIRect() { ++s_layoutVersion; }
    ~UIRect() override { ++s_layoutVersion; }

    /// Changes whenever a control is made or destroyed or its anchors, pivot or size change:
    /// besides the window size and the transforms, all that a control's rectangle and
    /// anchored position depend on.
    static unsigned LayoutVersion() { return s_layoutVersion; }

    /// Keys: "anchorMin", "anchorMax", "pivot", "sizeDelta" (or "size"), "anchoredPosition"
    /// (all [x, y]). The anchored position is applied after the rest.
    void Load(const nlohmann::json& settings) override;

    const Vec2& AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const Vec2& anchor) { m_anchorMin = anchor; ++s_layoutVersion; }
    const Vec2& AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const Vec2& anchor) { m_anchorMax = anchor; ++s_layoutVersion; }
    const Vec2& Pivot() const { return m_pivot; }
    void SetPivot(const Vec2& pivot) { m_pivot = pivot; ++s_layoutVersion; }
    const Vec2& SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const Vec2& sizeDelta) { m_sizeDelta = sizeDelta; ++s_layoutVersion; }

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vec2& position);
    Vec2 Size() const;
    /// The rectangle in the control's own space (origin at the pivot).
    Rect LocalRect() const;
    /// Axis-aligned bounds of the rectangle in canvas units; the local rectangle when the
    /// control is under no UIRoot.
    Rect CanvasRect() const;

    /// A window pixel in the control's own space, or nothing when it is under no UIRoot
    /// or its transform cannot be inverted (scale 0).
    std::optional<Vec2> ScreenPointToLocal(const Vec2& pixel) const;
    bool ContainsScreenPoint(const Vec2& pixel) const;
    /// The window pixel of the rectangle's centre (what a scripted click presses).
    Vec2 ScreenCenter() const;

    /// Moves the control with its anchor reference if its parent's rectangle changed
    /// since it was last placed (same parent); then remembers the parent rectangle.
    void FollowParentRect();
    /// FollowParentRect on every control of the scene.
    static void FollowAll(const Scene& scene);

private:
    /// Parent rectangle's size and its lower-left corner in the parent's space.
    Rect ParentRect() const;
    Vec2 AnchorReference() const;
    Vec2 AnchorReferenceIn(const Rect& parent) const;
    /// The parent control (nullptr for the canvas) and its rectangle at the last placement.
    void RememberParentRect();

    static inline unsigned s_layoutVersion = 0;

    bool m_placed = false;
    const UIRect* m_placedParent = nullptr;
    Rect m_placedIn;

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_sizeDelta{100.0f};
};

} // namespace engine
