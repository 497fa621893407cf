/*
 * Records pointer and key events as flags that the tick reads and EndFrame() clears.
 */
#include "engine/Input.h"

namespace engine {

void Input::PointerDownAt(const Vec2& position)
{
    m_position = position;
    m_down = true;
    m_held = true;
}

void Input::PointerMoveTo(const Vec2& position) { m_position = position; }

// A press and release within one frame leave both m_down and m_up set, with m_held false.
void Input::PointerUpAt(const Vec2& position)
{
    m_position = position;
    m_up = true;
    m_held = false;
}

void Input::PressKey(std::string_view key) { m_keysDown.emplace(key); }

void Input::EndFrame()
{
    // m_held and m_position stay, as they outlast a frame.
    m_down = false;
    m_up = false;
    m_buttonClicked = false;
    m_keysDown.clear();
}

void Input::Reset() { *this = Input(); }

bool Input::KeyDown(std::string_view key) const { return m_keysDown.find(key) != m_keysDown.end(); }

} // namespace engine
