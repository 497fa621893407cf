/*
 * Converts points between window pixels, canvas units and a root's local space, and finds the root
 * a node belongs to. Scale, canvas size and bar offset are worked out from the engine's Screen on
 * every call, so nothing here goes stale when the window changes shape.
 */
#include "engine/UIRoot.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <algorithm>

namespace engine {

namespace {

/// Upper-left corner of the canvas in window pixels, y down (bars only beside a column).
Vec2 LetterboxOffset(float scale)
{
    // Half of what the scaled canvas leaves free: a 1920 x 1080 window at scale 0.5625 leaves
    // 1312.5 pixels across, so the column starts at x = 656.25.
    return (Engine::Instance().GetScreen().Size() - UIRoot::CanvasSize() * scale) * 0.5f;
}

} // namespace

void UIRoot::Load(const nlohmann::json& settings) { m_sortOrder = JsonSettings::Int(settings, "sortOrder", m_sortOrder); }

UIRoot* UIRoot::Of(const Transform& node)
{
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        if (UIRoot* root = at->gameObject().GetComponent<UIRoot>()) {
            return root;
        }
    }
    return nullptr;
}

Vec2 UIRoot::CanvasSizeFor(const Vec2& window)
{
    // A 1080 x 2400 window gives height 2400; a 1920 x 1080 one gives 607.5, raised to 1920. The
    // width must not be zero.
    return {CANVAS_WIDTH, std::max(CANVAS_HEIGHT, CANVAS_WIDTH * window.y / window.x)};
}

Vec2 UIRoot::CanvasSize() { return CanvasSizeFor(Engine::Instance().GetScreen().Size()); }

float UIRoot::CanvasScale()
{
    const Vec2 window = Engine::Instance().GetScreen().Size();
    return std::min(window.x / CANVAS_WIDTH, window.y / CANVAS_HEIGHT);
}

Vec2 UIRoot::ScreenToCanvas(const Vec2& pixel)
{
    float scale = CanvasScale();
    Vec2 fromCorner = (pixel - LetterboxOffset(scale)) / scale;
    // Pixels count down from the top and canvas units up from the bottom, hence the flip.
    return {fromCorner.x, CanvasSize().y - fromCorner.y};
}

Vec2 UIRoot::CanvasToScreen(const Vec2& canvas)
{
    float scale = CanvasScale();
    Vec2 fromCorner(canvas.x, CanvasSize().y - canvas.y);
    return fromCorner * scale + LetterboxOffset(scale);
}

Vec3 UIRoot::CanvasToRootLocal(const Vec2& canvas) const { return Vec3(canvas - CanvasSize() * 0.5f, 0.0f); }

Vec2 UIRoot::RootLocalToCanvas(const Vec3& local) const { return Vec2(local) + CanvasSize() * 0.5f; }

Mat4 UIRoot::NodeToRoot(const Transform& node) const
{
    Mat4 matrix(1.0f);
    // Stops before this root's own matrix; a node outside the root would be carried up to its
    // topmost ancestor instead.
    for (const Transform* at = &node; at != nullptr && at != &transform(); at = at->Parent()) {
        matrix = at->LocalMatrix() * matrix;
    }
    return matrix;
}

} // namespace engine
