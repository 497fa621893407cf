#include "ui/ScreenBand.h"

#include "engine/UIRect.h"

std::optional<engine::Vec2> ScreenBand::Between(const engine::UIRect* above, const engine::UIRect* below)
{
    if (above == nullptr || below == nullptr) {
        return std::nullopt;
    }
    // Pixels per canvas unit, from the two controls' distance on the canvas and on screen.
    const float canvas = above->CanvasRect().Center().y - below->CanvasRect().Center().y;
    const float pixels = below->ScreenCenter().y - above->ScreenCenter().y;
    if (canvas <= 0.0f || pixels <= 0.0f) {
        return std::nullopt;
    }
    const float scale = pixels / canvas;
    return engine::Vec2(above->ScreenCenter().y + 0.5f * above->CanvasRect().size.y * scale,
                        below->ScreenCenter().y - 0.5f * below->CanvasRect().size.y * scale);
}
