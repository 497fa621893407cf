/*
 * Passes hand-made SDL events to an EventTranslator and reads the result from the engine's screen,
 * input and audio. Window sizes and mouse positions arrive in window points and are multiplied by
 * the pixel scale. Finger positions arrive as fractions of the screen, so the scale and the resize
 * have to be applied before them. Window events decide whether the sound and the screen count as
 * focused.
 */
#include "render/EventTranslator.h"

#include "engine/Audio.h"

#include "support/EngineTest.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    // Device 0 stands for an ordinary mouse; SDL marks the mouse events it makes out of touches
    // with SDL_TOUCH_MOUSEID instead.
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Resized(int width, int height)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = width;
    event.window.data2 = height;
    return event;
}

SDL_Event Window(Uint8 windowEvent)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    return event;
}

SDL_Event Finger(Uint32 type, float x, float y)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 7;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// The window is in points, the screen in pixels, rounded to the nearest: 412 x 915 at 2.625 is
// 1081.5 x 2401.875 and becomes 1082 x 2402.
struct ScaleCase {
    float scale;
    int windowWidth;
    int windowHeight;
    int screenWidth;
    int screenHeight;
};

class EventTranslatorScaleTest : public EngineTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(EventTranslatorScaleTest, WindowPointsBecomeScreenPixels)
{
    const ScaleCase& c = GetParam();
    render::EventTranslator events;
    events.SetPixelScale(c.scale);

    ASSERT_TRUE(events.Apply(Resized(c.windowWidth, c.windowHeight)));
    EXPECT_EQ(Eng().GetScreen().Width(), c.screenWidth);
    EXPECT_EQ(Eng().GetScreen().Height(), c.screenHeight);

    // The window's middle is the screen's middle, whatever the scale.
    events.Apply(MouseButton(SDL_MOUSEBUTTONDOWN, c.windowWidth / 2, c.windowHeight / 2));
    EXPECT_TRUE(Eng().GetInput().PointerDown());
    // The tolerance is one window point, because halving an odd size drops half a point: 915 / 2
    // is 457, which times 2.625 is about 1199.6 against 1201.
    EXPECT_NEAR(Eng().GetInput().PointerPosition().x, c.screenWidth / 2.0f, c.scale);
    EXPECT_NEAR(Eng().GetInput().PointerPosition().y, c.screenHeight / 2.0f, c.scale);
    Eng().GetInput().EndFrame();

    // A finger's position is a fraction of the screen, so the scale must not apply twice.
    events.Apply(MouseButton(SDL_MOUSEBUTTONUP, c.windowWidth / 2, c.windowHeight / 2));
    Eng().GetInput().EndFrame();
    events.Apply(Finger(SDL_FINGERDOWN, 0.25f, 0.75f));
    EXPECT_NEAR(Eng().GetInput().PointerPosition().x, c.screenWidth * 0.25f, 0.5f);
    EXPECT_NEAR(Eng().GetInput().PointerPosition().y, c.screenHeight * 0.75f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Scales, EventTranslatorScaleTest,
                         testing::Values(ScaleCase{1.0f, 540, 960, 540, 960}, ScaleCase{2.0f, 270, 585, 540, 1170},
                                         ScaleCase{2.625f, 412, 915, 1082, 2402},
                                         ScaleCase{3.0f, 360, 780, 1080, 2340}));

class EventTranslatorFocusTest : public EngineTest {};

TEST_F(EventTranslatorFocusTest, TheSoundAndTheScreenAreInFrontOnlyWhileTheWindowHasTheFocusAndIsShown)
{
    struct Step {
        Uint8 windowEvent;
        bool focused;
    };
    // The steps build on each other, so their order matters. Gaining the focus while minimised is
    // not enough, yet restoring the window then is, because the focus was remembered. A move
    // changes neither fact.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_MINIMIZED, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_RESTORED, true},  {SDL_WINDOWEVENT_HIDDEN, false},
        {SDL_WINDOWEVENT_SHOWN, true},         {SDL_WINDOWEVENT_MOVED, true},
    };
    render::EventTranslator events;
    EXPECT_TRUE(Eng().GetAudio().Focused());
    for (const Step& step : steps) {
        EXPECT_TRUE(events.Apply(Window(step.windowEvent)));
        // The int{} makes the message show a number; a Uint8 would be streamed as a character.
        EXPECT_EQ(Eng().GetAudio().Focused(), step.focused) << "after window event " << int{step.windowEvent};
        EXPECT_EQ(Eng().GetScreen().Focused(), step.focused) << "after window event " << int{step.windowEvent};
    }
}

} // namespace
