#pragma once
// Turns SDL window events into the engine's input and screen size: the left mouse
// button and the first finger on a touch screen are the primary pointer (window pixels),
// key presses become key-downs by key name, a resize sets the screen size, and while the
// window has lost the focus or is minimised (in the browser: the page is hidden) the sound
// fades out and the screen counts as unfocused (the game saves what waits).
// Window coordinates are multiplied by the pixel scale: where the drawing surface has more
// pixels than the window has points (a browser canvas at devicePixelRatio 3), mouse positions
// and window sizes come in points while the screen counts pixels.

#include "engine/VectorMath.h"

union SDL_Event;

namespace render {

class EventTranslator {
public:
    /// Applies one event; false when it asks the program to end.
    bool Apply(const SDL_Event& event);
    /// Whether the event is the player's: a mouse button, motion or wheel, a finger, a key.
    static bool IsInput(const SDL_Event& event);
    /// Whether the event is one a browser counts as the player's gesture: a press of a mouse
    /// button, a finger or a key.
    static bool IsGesture(const SDL_Event& event);
    /// Drawing-surface pixels per window point (1 on the desktop).
    void SetPixelScale(float scale) { m_pixelScale = scale; }

private:
    void ApplyFinger(const SDL_Event& event);
    /// Tells the engine's sound whether the window is in front, from a window event id.
    void ApplyFocus(unsigned char windowEvent);
    engine::Vec2 Pixel(int x, int y) const;

    long long m_finger = -1;
    float m_pixelScale = 1.0f;
    bool m_inputFocus = true;
    bool m_shown = true;
};

} // namespace render
