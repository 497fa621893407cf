/*
 * Checks scrolling by drag, taps on buttons inside the scrolled content, and clipping by the mask.
 * The fixture builds a canvas from JSON nodes, copies it into the scene and counts clicks through
 * listeners on two buttons. Drag turns canvas points into screen points and feeds them to the
 * input, running one frame after each event. The whole suite runs at two frame times and expects
 * the same results from both.
 */
#include "engine/ScrollRect.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/RectMask.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace {

using engine::Vec2;

// Uses one anchor point for both minimum and maximum, so the rect does not stretch with its parent
// and `size` is its actual size.
nlohmann::json Rect(Vec2 size, Vec2 position, Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f))
{
    return {{"type", "UIRect"},          {"anchorMin", {anchor.x, anchor.y}}, {"anchorMax", {anchor.x, anchor.y}},
            {"pivot", {pivot.x, pivot.y}}, {"sizeDelta", {size.x, size.y}},   {"anchoredPosition", {position.x, position.y}}};
}

nlohmann::json Node(const char* name, nlohmann::json components, nlohmann::json children = nlohmann::json::array())
{
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

/// A 400 x 400 viewport at the canvas centre (canvas 340..740 across, 760..1160 up) whose
/// content is 1000 tall, anchored to its top; a button sits in the content near its top
/// and another 700 below the top, out of sight until scrolled.
class ScrollRectTest : public EngineTest, public ::testing::WithParamInterface<float> {
protected:
    ScrollRectTest()
    {
        Eng().GetScreen().SetSize(540, 960);
        const nlohmann::json button = {{"type", "Button"}};
        const nlohmann::json image = {{"type", "Image"}};
        // Pivot and anchor at the top centre pin the content's top to the viewport's top at 1160.
        // "Top" is then centred at 1160 - 100 = 1060 and "Deep" at 1160 - 700 = 460.
        nlohmann::json content = Node(
            "Content", {Rect(Vec2(400.0f, 1000.0f), Vec2(0.0f), Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f))},
            {Node("Top", {Rect(Vec2(300.0f, 100.0f), Vec2(0.0f, -100.0f), Vec2(0.5f, 1.0f)), image, button}),
             Node("Deep", {Rect(Vec2(300.0f, 100.0f), Vec2(0.0f, -700.0f), Vec2(0.5f, 1.0f)), image, button})});
        nlohmann::json viewport = Node("Viewport", {Rect(Vec2(400.0f), Vec2(0.0f)), image, {{"type", "RectMask"}}},
                                       {std::move(content)});
        // The viewport and content paths are relative to the "Scroll" object that carries the
        // component.
        nlohmann::json scroll = Node("Scroll",
                                     {Rect(Vec2(400.0f), Vec2(0.0f)),
                                      {{"type", "ScrollRect"}, {"viewport", "Viewport"}, {"content", "Viewport/Content"},
                                       {"dragThreshold", 12}}},
                                     {std::move(viewport)});
        nlohmann::json root = Node("Canvas", {{{"type", "UIRoot"}}}, {std::move(scroll)});
        engine::Prefab prefab("Canvas", "Canvas", root);
        engine::GameObject* canvas = GetScene().Instantiate(&prefab);
        m_scroll = canvas->Find("Scroll")->GetComponent<engine::ScrollRect>();
        m_top = canvas->Find("Scroll/Viewport/Content/Top")->GetComponent<engine::Button>();
        m_deep = canvas->Find("Scroll/Viewport/Content/Deep")->GetComponent<engine::Button>();
        m_top->AddListener([this] { ++m_topClicks; });
        m_deep->AddListener([this] { ++m_deepClicks; });
    }
    static Vec2 At(float x, float y) { return engine::UIRoot::CanvasToScreen(Vec2(x, y)); }
    /// Presses at canvas `from`, moves in `steps` frames to `to`, releases there.
    void Drag(Vec2 from, Vec2 to, int steps)
    {
        const float dt = GetParam();
        engine::Input& input = Eng().GetInput();
        input.PointerDownAt(At(from.x, from.y));
        Run(1, dt);
        for (int i = 1; i <= steps; ++i) {
            // The last step lands exactly on `to`, so the release adds no further travel.
            const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            input.PointerMoveTo(At(at.x, at.y));
            Run(1, dt);
        }
        input.PointerUpAt(At(to.x, to.y));
        Run(1, dt);
    }
    // With zero steps the loop is skipped, and with it the division by `steps`: just press, frame,
    // release, frame.
    void Tap(Vec2 at) { Drag(at, at, 0); }

    engine::ScrollRect* m_scroll = nullptr;
    engine::Button* m_top = nullptr;
    engine::Button* m_deep = nullptr;
    int m_topClicks = 0;
    int m_deepClicks = 0;
};

TEST_P(ScrollRectTest, ADragMovesTheContentWithinItsEnds)
{
    ASSERT_NE(m_scroll, nullptr);
    // Content height less viewport height: 1000 - 400.
    EXPECT_FLOAT_EQ(m_scroll->MaxOffset(), 600.0f);
    struct Case {
        float fromY, toY;
        float offset;  // after the drag
    };
    // Each case continues from the offset the previous one left, so their order matters. The
    // fourth would reach 520 + 370 = 890 and is held at 600; the last would reach 230 - 370 = -140
    // and is held at 0. In the second, the first step of 8.33 is below the threshold of 12, yet
    // the full 50 counts in the end.
    const Case cases[] = {
        {800.0f, 1000.0f, 200.0f}, // drag up: the content follows the pointer
        {900.0f, 850.0f, 150.0f},  // and back down
        {780.0f, 1150.0f, 520.0f},
        {780.0f, 1150.0f, 600.0f}, // stops where the content's bottom meets the viewport's
        {1150.0f, 780.0f, 230.0f},
        {1150.0f, 780.0f, 0.0f},   // and at its authored place
    };
    for (const Case& c : cases) {
        Drag(Vec2(540.0f, c.fromY), Vec2(540.0f, c.toY), 6);
        EXPECT_NEAR(m_scroll->VerticalOffset(), c.offset, 1e-2f) << c.fromY << " -> " << c.toY;
        EXPECT_FALSE(m_scroll->Dragging());
    }
    EXPECT_EQ(m_topClicks, 0) << "no drag clicks anything";
}

TEST_P(ScrollRectTest, ATapClicksButAScrollReleasesTheButton)
{
    // "Top" spans canvas heights 1010..1110 before any scroll.
    Tap(Vec2(540.0f, 1060.0f));
    EXPECT_EQ(m_topClicks, 1);
    Drag(Vec2(540.0f, 1060.0f), Vec2(540.0f, 1066.0f), 3);
    EXPECT_EQ(m_topClicks, 2) << "a travel below the threshold is still a tap";
    EXPECT_NEAR(m_scroll->VerticalOffset(), 0.0f, 1e-3f);
    // Steps of 10 pass the threshold on the second move, after the button was pressed. At offset
    // 40 the button spans 1050..1150 and the pointer is released over it at 1100, so only the
    // scroll's release of the button prevents a click.
    Drag(Vec2(540.0f, 1060.0f), Vec2(540.0f, 1100.0f), 4);
    EXPECT_EQ(m_topClicks, 2);
    EXPECT_FALSE(m_top->IsPressed());
}

TEST_P(ScrollRectTest, ControlsOutsideTheMaskAreNeitherHitNorClicked)
{
    // "Deep" spans canvas heights 410..510 unscrolled: below the viewport's bottom (760).
    const Vec2 deep(540.0f, 460.0f);
    EXPECT_FALSE(engine::RectMask::Admits(m_deep->transform(), deep));
    // ButtonAt takes a screen point, while Admits above takes a canvas point.
    EXPECT_EQ(engine::UIRaycast::ButtonAt(At(deep.x, deep.y)), nullptr);
    Tap(deep);
    EXPECT_EQ(m_deepClicks, 0);

    m_scroll->SetVerticalOffset(500.0f);  // Deep now at 910..1010
    // The button's centre has moved from 460 to 460 + 500 = 960, inside the viewport.
    Tap(Vec2(540.0f, 960.0f));
    EXPECT_EQ(m_deepClicks, 1);
    // The clip is the viewport's rect, not the button's own.
    const std::optional<engine::Rect> clip = engine::RectMask::ClipOf(m_deep->transform());
    ASSERT_TRUE(clip.has_value());
    EXPECT_NEAR(clip->min.x, 340.0f, 1e-3f);
    EXPECT_NEAR(clip->min.y, 760.0f, 1e-3f);
    EXPECT_NEAR(clip->size.y, 400.0f, 1e-3f);
    EXPECT_FALSE(engine::RectMask::ClipOf(m_scroll->transform()).has_value()) << "the mask clips below itself only";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ScrollRectTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
