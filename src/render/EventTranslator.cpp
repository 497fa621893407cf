/*
 * Takes SDL events one at a time through Apply and passes them on to the engine's input, screen
 * and audio. Mouse and touch end up as the same single pointer, in screen pixels. The focus flags
 * and the finger being followed persist between events, so events must arrive in the order they
 * happened. IsInput and IsGesture only classify an event and touch no state.
 */
#include "render/EventTranslator.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

#include <SDL.h>

#include <cmath>

namespace render {

engine::Vec2 EventTranslator::Pixel(int x, int y) const
{
    return {static_cast<float>(x) * m_pixelScale, static_cast<float>(y) * m_pixelScale};
}

bool EventTranslator::Apply(const SDL_Event& event)
{
    engine::Engine& eng = engine::Engine::Instance();
    engine::Input& input = eng.GetInput();
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const engine::Vec2 size = Pixel(event.window.data1, event.window.data2);
            // Rounds instead of cutting off: 333 points at scale 1.5 are 499.5 pixels and give
            // 500.
            eng.GetScreen().SetSize(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
        }
        ApplyFocus(event.window.event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event under this id. ApplyFinger already handles
        // the touch, so taking both would press twice.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.PointerDownAt(Pixel(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.PointerUpAt(Pixel(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input.PointerMoveTo(Pixel(event.motion.x, event.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        ApplyFinger(event);
        break;
    case SDL_KEYDOWN:
        // A held key sends repeats; only the first press counts.
        if (event.key.repeat == 0) {
            input.PressKey(SDL_GetKeyName(event.key.keysym.sym));
        }
        break;
    default:
        break;
    }
    return true;
}

void EventTranslator::ApplyFocus(unsigned char windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_inputFocus = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_inputFocus = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_shown = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        m_shown = true;
        break;
    default:
        // Other window events, such as a move or resize, change neither flag, so there is nothing
        // to report.
        return;
    }
    // The player left the window: the sound fades, and the game saves what waits.
    engine::Engine& eng = engine::Engine::Instance();
    // Focus and visibility change independently, and both are needed: a window restored without
    // the input focus still counts as unfocused.
    eng.GetAudio().SetFocused(m_inputFocus && m_shown);
    eng.GetScreen().SetFocused(m_inputFocus && m_shown);
}

bool EventTranslator::IsGesture(const SDL_Event& event)
{
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN;
}

bool EventTranslator::IsInput(const SDL_Event& event)
{
    // Wider than what Apply acts on: the wheel, key releases and typed text count as input here
    // although Apply passes nothing on for them.
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return true;
    default:
        return false;
    }
}

void EventTranslator::ApplyFinger(const SDL_Event& event)
{
    engine::Engine& eng = engine::Engine::Instance();
    // SDL gives finger positions as fractions of the window, so they are scaled by the screen size
    // and not by the pixel scale: 0.5 on a screen 1080 wide is 540.
    const engine::Vec2 pixel(event.tfinger.x * static_cast<float>(eng.GetScreen().Width()),
                             event.tfinger.y * static_cast<float>(eng.GetScreen().Height()));
    const auto finger = static_cast<long long>(event.tfinger.fingerId);
    // The first finger down owns the pointer, and -1 means no finger does. Others are ignored
    // until it lifts, so the pointer cannot jump between two fingers.
    if (event.type == SDL_FINGERDOWN && m_finger < 0) {
        m_finger = finger;
        eng.GetInput().PointerDownAt(pixel);
    } else if (finger == m_finger && event.type == SDL_FINGERMOTION) {
        eng.GetInput().PointerMoveTo(pixel);
    } else if (finger == m_finger && event.type == SDL_FINGERUP) {
        // Frees the pointer for the next press. A second finger still resting on the screen does
        // not take over, since only a finger-down event claims it.
        m_finger = -1;
        eng.GetInput().PointerUpAt(pixel);
    }
}

} // namespace render
