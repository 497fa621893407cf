#pragma once
// The primary pointer and the keys that went down this frame. The window front end,
// scripts and tests feed it before a tick; EndFrame() clears the per-frame flags.
// Pointer positions are in window pixels, origin top-left.

#include "engine/VectorMath.h"

#include <set>
#include <string>
#include <string_view>

namespace engine {

class Input {
public:
    void PointerDownAt(const Vec2& position);
    void PointerMoveTo(const Vec2& position);
    void PointerUpAt(const Vec2& position);
    /// Key names are upper-case letters ("A") or names such as "Escape".
    void PressKey(std::string_view key);
    void EndFrame();
    void Reset();

    bool PointerDown() const { return m_down; }
    bool PointerHeld() const { return m_held; }
    bool PointerUp() const { return m_up; }
    const Vec2& PointerPosition() const { return m_position; }
    bool KeyDown(std::string_view key) const;
    /// Set by the interface when the pointer clicked a button this frame.
    void MarkButtonClicked() { m_buttonClicked = true; }
    bool ButtonClicked() const { return m_buttonClicked; }

private:
    bool m_down = false;
    bool m_held = false;
    bool m_up = false;
    bool m_buttonClicked = false;
    Vec2 m_position{0.0f};
    std::set<std::string, std::less<>> m_keysDown;
};

} // namespace engine
