/*
 * Finds the clip of a node by walking from it up to the root and intersecting the masks met on the
 * way.
 */
#include "engine/RectMask.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"

#include <glm/common.hpp>

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b)
{
    const Vec2 low = glm::max(a.min, b.min);
    const Vec2 high = glm::min(a.Max(), b.Max());
    // Spans 0 to 4 and 6 to 9 give low 6 and high 4; the size is held at 0 instead of -2.
    return {low, glm::max(high - low, Vec2(0.0f))};
}

} // namespace

std::optional<Rect> RectMask::ClipOf(const Transform& node)
{
    std::optional<Rect> clip;
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        const auto* mask = at->gameObject().GetComponent<RectMask>();
        const auto* rect = at->gameObject().GetComponent<UIRect>();
        // A disabled mask, or one without a UIRect, adds no limit, but the walk goes on to the
        // parents.
        if (mask == nullptr || !mask->Enabled() || rect == nullptr) {
            continue;
        }
        const Rect own = rect->CanvasRect();
        clip = clip ? Intersect(*clip, own) : own;
    }
    return clip;
}

bool RectMask::Admits(const Transform& node, const Vec2& canvasPoint)
{
    const std::optional<Rect> clip = ClipOf(node);
    return !clip || clip->Contains(canvasPoint);
}

} // namespace engine
