#pragma once
// A layer root of the interface: a 1080 x 1920 portrait canvas drawn with its sort order
// (higher on top; equal orders keep scene order). The canvas is fitted into the window
// letterboxed (uniform scale, centred, bars on the long side).
//
// Canvas units: origin bottom-left of the canvas, y up. The root's object is the canvas
// centre: a control's position relative to the root's transform is canvas point minus
// (540, 960). A UIRoot nested under another root's object draws as a root of its own.

#include "engine/Component.h"
#include "engine/VectorMath.h"

namespace engine {

class Transform;

class UIRoot : public Component {
public:
    static constexpr float CANVAS_WIDTH = 1080.0f;
    static constexpr float CANVAS_HEIGHT = 1920.0f;

    /// Keys: "sortOrder".
    void Load(const nlohmann::json& settings) override;

    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

    /// The nearest root on `node` or its ancestors, or nullptr.
    static UIRoot* Of(const Transform& node);
    /// Window pixels (top-left origin) to canvas units, with the engine Screen's letterbox.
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
