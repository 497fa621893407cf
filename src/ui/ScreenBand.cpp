#include "ui/ScreenBand.h"

#include "engine/UIRect.h"
#include "engine/UIRoot.h"

std::optional<engine::Vec2> ScreenBand::Between(const engine::UIRect* above, const engine::UIRect* below)
{
    if (above == nullptr || below == nullptr) {
        return std::nullopt;
    }
    // Pixels per canvas unit, from the two controls' distance on the canvas and on screen.
    // Each rectangle is read once: the band is asked for every frame.
    const engine::Rect aboveRect = above->CanvasRect();
    const engine::Rect belowRect = below->CanvasRect();
    const float aboveY = engine::UIRoot::CanvasToScreen(aboveRect.Center()).y;
    const float belowY = engine::UIRoot::CanvasToScreen(belowRect.Center()).y;
    const float canvas = aboveRect.Center().y - belowRect.Center().y;
    const float pixels = belowY - aboveY;
    if (canvas <= 0.0f || pixels <= 0.0f) {
        return std::nullopt;
    }
    const float scale = pixels / canvas;
    return engine::Vec2(aboveY + 0.5f * aboveRect.size.y * scale, belowY - 0.5f * belowRect.size.y * scale);
}
