#pragma once
// The size of the drawing surface in pixels, and whether the player has it in front of them
// (a window with the focus and not minimised). Headless runs keep the default phone shape
// and are always focused, and nothing draws them. The safe area is the part of the surface
// where the world is seen uncovered by the interface (window pixels, origin top-left); the
// whole surface until the game sets one.

#include "engine/Rect.h"
#include "engine/VectorMath.h"

#include <optional>

namespace engine {

class Screen {
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height);
    /// Width and height as a vector, for pixel maths.
    Vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    float Aspect() const { return static_cast<float>(m_width) / static_cast<float>(m_height); }
    Rect SafeArea() const { return m_safeArea.value_or(Rect{Vec2(0.0f), Size()}); }
    /// Nothing: the whole surface.
    void SetSafeArea(std::optional<Rect> area) { m_safeArea = area; }
    bool Focused() const { return m_focused; }
    void SetFocused(bool focused) { m_focused = focused; }
    /// Whether a front end draws the frames (set when a window or canvas opens); work that
    /// only shows on screen may skip itself while nothing does.
    bool Drawn() const { return m_drawn; }
    void SetDrawn(bool drawn) { m_drawn = drawn; }

private:
    int m_width = 540;
    int m_height = 960;
    bool m_focused = true;
    bool m_drawn = false;
    std::optional<Rect> m_safeArea;
};

} // namespace engine
