#pragma once
// Turns SDL window events into the engine's input and screen size: the left mouse
// button and the first finger on a touch screen are the primary pointer (window pixels),
// key presses become key-downs by key name, a resize sets the screen size.

union SDL_Event;

namespace render {

class EventTranslator {
public:
    /// Applies one event; false when it asks the program to end.
    bool Apply(const SDL_Event& event);

private:
    void ApplyFinger(const SDL_Event& event);

    long long m_finger = -1;
};

} // namespace render
