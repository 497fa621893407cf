#pragma once
// A layer root of the interface: a portrait canvas 1080 units wide drawn with its sort
// order (higher on top; equal orders keep scene order).
//
// Canvas shape: the canvas is scaled to the window's width and its height follows the
// window's shape, but never below 1920 (9:16). A window taller than 9:16 therefore gets
// a taller canvas that fills it edge to edge; a wider one (a landscape window) shows the
// 1080 x 1920 column centred, with bars left and right. Layouts stay put on any shape
// by anchoring: a control anchored to the top edge stays at the top, one anchored to the
// bottom at the bottom, a centred one in the middle (UIRect keeps anchored positions when
// the canvas changes shape).
//
// Canvas units: origin bottom-left of the canvas, y up. The root's object is the canvas
// centre: a control's position relative to the root's transform is canvas point minus
// half the canvas size. A UIRoot nested under another root's object draws as a root of
// its own.

#include "engine/Component.h"
#include "engine/VectorMath.h"

namespace engine {

class Transform;

class UIRoot : public Component {
public:
    static constexpr float CANVAS_WIDTH = 1080.0f;
    /// The shortest canvas: the 9:16 shape layouts are authored in.
    static constexpr float CANVAS_HEIGHT = 1920.0f;

    /// Keys: "sortOrder".
    void Load(const nlohmann::json& settings) override;

    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

    /// The nearest root on `node` or its ancestors, or nullptr.
    static UIRoot* Of(const Transform& node);
    /// The canvas size for a window of `window` pixels, and for the engine Screen's.
    static Vec2 CanvasSizeFor(const Vec2& window);
    static Vec2 CanvasSize();
    /// Window pixels (top-left origin) to canvas units, with the engine Screen's shape.
    static Vec2 ScreenToCanvas(const Vec2& pixel);
    static Vec2 CanvasToScreen(const Vec2& canvas);
    /// Window pixels per canvas unit.
    static float CanvasScale();

    /// A point of the canvas in this root's transform space, and back.
    Vec3 CanvasToRootLocal(const Vec2& canvas) const;
    Vec2 RootLocalToCanvas(const Vec3& local) const;
    /// Matrix from `node`'s local space into this root's transform space.
    Mat4 NodeToRoot(const Transform& node) const;

private:
    int m_sortOrder = 0;
};

} // namespace engine
