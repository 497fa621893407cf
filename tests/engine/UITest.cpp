/*
 * Checks UI layout, hit testing, button clicks and text fitting against a simulated window. Tests
 * build a small tree of roots and controls through the fixture's helpers, then read rectangles
 * directly or push pointer input through engine frames. Expected positions are written in canvas
 * units, with y upward from the bottom-left corner, and converted to window pixels, with y
 * downward, before hit testing. The window size set on the shared engine decides that conversion,
 * so it has to be in place before a point is converted.
 */
#include "engine/Button.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"

#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::Button;
using engine::GameObject;
using engine::UIRaycast;
using engine::UIRoot;
using engine::Vec2;

TEST(UIRoot, CanvasTakesTheWindowsWidthAndGrowsTallerThanNineBySixteen)
{
    struct Case {
        int width;
        int height;
        Vec2 canvasSize;
        Vec2 pixel;
        Vec2 canvas;
    };
    // The scale is the smaller of width / 1080 and height / 1920. At 540 x 1170 it is 0.5, so the
    // canvas grows to 1170 / 0.5 = 2340. At 1000 x 960 the height limits it to 0.5: the column is
    // 540 pixels wide and starts at (1000 - 540) / 2 = 230. At 1280 x 720 it is 0.375, a 405 pixel
    // column starting at 437.5.
    const Case cases[] = {
        {540, 960, {1080.0f, 1920.0f}, {270.0f, 480.0f}, {540.0f, 960.0f}},
        {540, 960, {1080.0f, 1920.0f}, {0.0f, 0.0f}, {0.0f, 1920.0f}},
        {540, 1170, {1080.0f, 2340.0f}, {0.0f, 0.0f}, {0.0f, 2340.0f}},    // taller: no bars
        {540, 1170, {1080.0f, 2340.0f}, {540.0f, 1170.0f}, {1080.0f, 0.0f}},
        {720, 1600, {1080.0f, 2400.0f}, {360.0f, 800.0f}, {540.0f, 1200.0f}},
        {1000, 960, {1080.0f, 1920.0f}, {230.0f, 960.0f}, {0.0f, 0.0f}},    // wider: a centred column
        {1280, 720, {1080.0f, 1920.0f}, {437.5f, 0.0f}, {0.0f, 1920.0f}},
    };
    // A plain TEST has no fixture to prepare the engine, so this one resets the shared instance
    // itself, before and after changing the window.
    engine::Engine::Reset();
    for (const Case& c : cases) {
        engine::Engine::Instance().GetScreen().SetSize(c.width, c.height);
        const Vec2 size = UIRoot::CanvasSize();
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-3f) << c.width << "x" << c.height;
        Vec2 canvas = UIRoot::ScreenToCanvas(c.pixel);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3f) << c.width << "x" << c.height;
        // The round trip starts from the computed canvas point, so the two conversions must agree
        // on scale, column offset and the flipped y axis.
        Vec2 back = UIRoot::CanvasToScreen(canvas);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
    engine::Engine::Reset();
}

class UITest : public EngineTest {
protected:
    // Gives a 1080 x 1920 canvas at half scale, with its centre at (540, 960). The coordinates in
    // the tests below are worked out from that.
    UITest() { Eng().GetScreen().SetSize(540, 960); }

    GameObject* Root(const std::string& name, int sortOrder)
    {
        GameObject* root = GetScene().CreateObject(name);
        root->AddComponent<UIRoot>()->SetSortOrder(sortOrder);
        return root;
    }
    /// A centred image of `size` at `position` from the parent's centre.
    GameObject* Control(const std::string& name, GameObject* parent, Vec2 position, Vec2 size)
    {
        GameObject* control = GetScene().CreateObject(name, &parent->GetTransform());
        // Anchors and pivot keep their defaults, and callers count on those being the centre:
        // position (50, 0) under a parent filling the canvas puts the control's centre at (590,
        // 960). The image added below is what a raycast can hit.
        auto* rect = control->AddComponent<engine::UIRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        control->AddComponent<engine::Image>();
        return control;
    }
    /// The window pixel of a canvas point.
    static Vec2 At(float x, float y) { return UIRoot::CanvasToScreen(Vec2(x, y)); }
    // A miss gives an empty string, so a comparison with an expected name fails with a readable
    // message instead of dereferencing null.
    static std::string HitName(Vec2 pixel)
    {
        engine::Graphic* hit = UIRaycast::TopmostGraphic(pixel);
        return hit != nullptr ? hit->gameObject().Name() : "";
    }
};

TEST_F(UITest, TopmostControlFollowsSortOrderThenSiblingOrder)
{
    // The root with the higher sort order is created first, so creation order cannot be what puts
    // its popup on top.
    GameObject* popupRoot = Root("Tips", 5);
    GameObject* mainRoot = Root("Normal", 0);
    GameObject* panel = Control("Panel", mainRoot, Vec2(0.0f), Vec2(0.0f));
    auto* panelRect = panel->GetComponent<engine::UIRect>();
    // With the anchors at opposite corners of the parent and a zero size delta, the panel covers
    // the whole canvas and lies behind every point tested here.
    panelRect->SetAnchorMin(Vec2(0.0f));
    panelRect->SetAnchorMax(Vec2(1.0f));
    Button* panelButton = panel->AddComponent<Button>();
    Control("Icon", panel, Vec2(0.0f), Vec2(200.0f));
    // Badge spans x 540 to 640 and Icon x 440 to 640, so a point at x = 500 meets Icon alone,
    // while x = 590 lies on both and is settled by sibling order.
    GameObject* badge = Control("Badge", panel, Vec2(50.0f, 0.0f), Vec2(100.0f));
    // Centred at (540, 960 + 600 = 1560) and 400 units wide and high, so it overlaps the panel but
    // neither Icon nor Badge.
    GameObject* popup = Control("Popup", popupRoot, Vec2(0.0f, 600.0f), Vec2(400.0f));
    Button* popupButton = popup->AddComponent<Button>();
    GameObject* label = Control("Label", popup, Vec2(0.0f), Vec2(400.0f));
    // The label covers the popup exactly and is its child, so it would take the hit if it were
    // still a raycast target.
    label->GetComponent<engine::Image>()->SetRaycastTarget(false);

    EXPECT_EQ(HitName(At(500.0f, 960.0f)), "Icon");
    EXPECT_EQ(HitName(At(590.0f, 960.0f)), "Badge") << "the later sibling is drawn on top";
    badge->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(HitName(At(590.0f, 960.0f)), "Icon");
    // Icon carries no button, so the lookup has to climb from the hit graphic to its parent,
    // Panel.
    EXPECT_EQ(UIRaycast::ButtonAt(At(500.0f, 960.0f)), panelButton) << "the nearest ancestor's button";

    EXPECT_EQ(HitName(At(540.0f, 1560.0f)), "Popup") << "the higher sort order is on top";
    EXPECT_EQ(UIRaycast::ButtonAt(At(540.0f, 1560.0f)), popupButton);
    popupRoot->GetComponent<UIRoot>()->SetSortOrder(-1);
    EXPECT_EQ(HitName(At(540.0f, 1560.0f)), "Panel");
    // Puts the popup back on top, so that the fade group alone can explain the next miss.
    popupRoot->GetComponent<UIRoot>()->SetSortOrder(5);

    popup->AddComponent<engine::FadeGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(At(540.0f, 1560.0f)), "Panel") << "a fade group that lets rays through";
    // The popup still lets rays through, so switching off the main root leaves nothing under the
    // pointer.
    mainRoot->SetActive(false);
    EXPECT_FALSE(UIRaycast::IsPointerOverUI(At(540.0f, 1560.0f)));
}

TEST_F(UITest, PointerDownAndUpOnTheSameButtonClicksIt)
{
    GameObject* root = Root("Normal", 0);
    GameObject* ok = Control("Ok", root, Vec2(0.0f), Vec2(300.0f));
    Button* button = ok->AddComponent<Button>();
    int clicks = 0;
    engine::ListenerId id = button->AddListener([&clicks] { ++clicks; });
    // A frame runs after each pointer event so that the button sees down and up separately. The
    // pressed state is sampled between them, because the release clears it.
    auto press = [&](Vec2 down, Vec2 up) {
        Eng().GetInput().PointerDownAt(down);
        Run(1);
        bool pressed = button->IsPressed();
        Eng().GetInput().PointerUpAt(up);
        Run(1);
        return pressed;
    };
    // In window pixels, like the result of At, so both points can go straight to the input. The
    // button covers canvas x 390 to 690 and y 810 to 1110, which leaves (100, 100) outside.
    Vec2 centre = ok->GetComponent<engine::UIRect>()->ScreenCenter();
    Vec2 outside = At(100.0f, 100.0f);

    EXPECT_TRUE(press(centre, centre));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Two half clicks in a row: if the first press survived its release outside, the second call's
    // release over the button would count as a click.
    press(centre, outside);
    press(outside, centre);
    EXPECT_EQ(clicks, 1) << "down and up must both be over the button";

    auto* group = ok->AddComponent<engine::FadeGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(press(centre, centre));
    // The button accepts input again, so the count can stay at 1 only because the listener is
    // gone.
    group->SetInteractable(true);
    button->RemoveListener(id);
    press(centre, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, ScreenPointToLocalSeesScaleAndAuthoredLayout)
{
    nlohmann::json node = {
        {"name", "Win"},
        {"components", {{{"type", "UIRoot"}, {"sortOrder", 2}}}},
        {"children",
         {{{"name", "Bar"},
           {"scale", 2.0},
           {"components",
            {{{"type", "UIRect"}, {"anchorMin", {0.5, 0.0}}, {"anchorMax", {0.5, 0.0}}, {"pivot", {0.5, 0.0}},
              {"sizeDelta", {300, 50}}, {"anchoredPosition", {0, 100}}},
             {{"type", "Image"}, {"color", "#FF000080"}, {"fillAmount", 1.5}}}}}}}};
    engine::Prefab prefab("Win", "Win", node);
    GameObject* win = GetScene().Instantiate(&prefab);
    GameObject* bar = win->Find("Bar");
    ASSERT_NE(bar, nullptr);
    auto* rect = bar->GetComponent<engine::UIRect>();
    auto* image = bar->GetComponent<engine::Image>();
    // The authored 1.5 is clamped to a full bar.
    EXPECT_EQ(image->FillAmount(), 1.0f);
    // The last two hex digits of the colour are alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(image->GetColor().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0.0f, 100.0f));

    // The pivot is the middle of the bar's bottom edge and sits at (540, 100). Scale 2 doubles the
    // width of 300 to 600 around it, so the left edge is 540 - 300 = 240 and the bottom stays at
    // 100.
    engine::Rect canvas = rect->CanvasRect();
    EXPECT_NEAR(canvas.min.x, 240.0f, 1e-3f);
    EXPECT_NEAR(canvas.min.y, 100.0f, 1e-3f);
    EXPECT_NEAR(canvas.size.x, 600.0f, 1e-3f);

    auto local = rect->ScreenPointToLocal(At(640.0f, 150.0f));
    ASSERT_TRUE(local.has_value());
    // Local points are measured from the pivot in unscaled units: (640 - 540) / 2 = 50 and (150 -
    // 100) / 2 = 25.
    EXPECT_NEAR(local->x, 50.0f, 1e-3f);
    EXPECT_NEAR(local->y, 25.0f, 1e-3f);
    // The scaled right edge is at 840. Without the scale it would be at 690 and this point would
    // miss.
    EXPECT_TRUE(rect->ContainsScreenPoint(At(830.0f, 150.0f)));
    EXPECT_FALSE(rect->ContainsScreenPoint(At(850.0f, 150.0f)));
}

} // namespace

TEST_F(UITest, ControlsKeepTheirAnchorsWhenTheCanvasChangesShape)
{
    GameObject* root = Root("Normal", 0);
    GameObject* screen = Control("Screen", root, Vec2(0.0f), Vec2(0.0f));
    auto* screenRect = screen->GetComponent<engine::UIRect>();
    screenRect->SetAnchorMin(Vec2(0.0f));
    screenRect->SetAnchorMax(Vec2(1.0f));
    // Both anchors share one point, so the parent's size cannot stretch the control: it stays 200
    // x 100 and only its position follows the anchor.
    auto anchored = [&](const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position) {
        GameObject* control = GetScene().CreateObject(name, &screen->GetTransform());
        auto* rect = control->AddComponent<engine::UIRect>();
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(Vec2(200.0f, 100.0f));
        rect->SetAnchoredPosition(position);
        return rect;
    };
    engine::UIRect* top = anchored("Top", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -20.0f));
    // Anchored to the bottom edge but with its pivot on its own top edge, so 310 is the height of
    // its top, whatever the canvas height.
    engine::UIRect* bottom = anchored("Bottom", Vec2(0.5f, 0.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, 310.0f));
    engine::UIRect* middle = anchored("Middle", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 40.0f));
    GameObject* moved = GetScene().CreateObject("Moved", &root->GetTransform());
    moved->AddComponent<engine::UIRect>()->SetAnchoredPosition(Vec2(0.0f, 500.0f));

    struct Case {
        int width;
        int height;
        float canvasHeight;
    };
    for (const Case& c : {Case{540, 1170, 2340.0f}, Case{1280, 720, 1920.0f}, Case{720, 1600, 2400.0f}}) {
        Eng().GetScreen().SetSize(c.width, c.height);
        Eng().Tick(1.0f / 60.0f);
        EXPECT_NEAR(top->CanvasRect().Max().y, c.canvasHeight - 20.0f, 1e-2f) << c.width << "x" << c.height;
        EXPECT_NEAR(bottom->CanvasRect().Max().y, 310.0f, 1e-2f) << c.width << "x" << c.height;
        EXPECT_NEAR(middle->CanvasRect().Center().y, c.canvasHeight * 0.5f + 40.0f, 1e-2f);
        EXPECT_NEAR(screenRect->CanvasRect().size.y, c.canvasHeight, 1e-2f) << "a stretched control fills it";
        // Layout must not write its result back into the authored position, or the offset would
        // drift with each new shape.
        EXPECT_NEAR(bottom->AnchoredPosition().y, 310.0f, 1e-2f);
    }
    // Reparenting keeps the local position; the next change of shape moves it with its new parent.
    moved->GetTransform().SetParent(&screen->GetTransform(), false);
    // The canvas is 1920 high again, so the default centre anchor gives 960 + 500 = 1460.
    Eng().GetScreen().SetSize(540, 960);
    Eng().Tick(1.0f / 60.0f);
    EXPECT_NEAR(moved->GetComponent<engine::UIRect>()->CanvasRect().Center().y, 1460.0f, 1e-2f);
}

TEST_F(UITest, BestFitTextShrinksOntoOneLineDownToItsMinimumSize)
{
    // The drawn size is bounded by a range, since the exact value depends on glyph widths.
    struct Case {
        const char* text;
        bool bestFit;
        int wantAtMost;  // drawn size
        int wantAtLeast;
    };
    // A 270 x 84 box, font size 44, minimum 20 (the coin pill's counter).
    const Case cases[] = {
        {"42", true, 44, 44},                       // fits at full size
        {"2147483648", true, 42, 36},               // ten digits: a little smaller
        {"98765432119.75", true, 32, 24},           // long: much smaller, still one line
        {"12345678901234567890123456789", true, 20, 20}, // cannot fit: the minimum
        {"2147483648", false, 44, 44},              // without best fit the size stays
    };
    GameObject* root = Root("Normal", 0);
    GameObject* label = GetScene().CreateObject("Label", &root->GetTransform());
    label->AddComponent<engine::UIRect>()->SetSizeDelta(Vec2(270.0f, 84.0f));
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(44);
    text->SetMinSize(20);
    const Vec2 box(270.0f, 84.0f);
    for (const Case& c : cases) {
        text->SetText(c.text);
        text->SetBestFit(c.bestFit);
        const int size = text->DrawnFontSize(box);
        EXPECT_LE(size, c.wantAtMost) << c.text;
        EXPECT_GE(size, c.wantAtLeast) << c.text;
        // The fit is checked strictly between the limits: at the minimum the text may still be too
        // wide, and at full size there is no larger candidate to rule out.
        if (c.bestFit && size > text->MinSize() && size < text->FontSize()) {
            EXPECT_TRUE(text->FitsOnOneLine(size, box)) << c.text;
            EXPECT_FALSE(text->FitsOnOneLine(size + 1, box)) << c.text << ": the largest size that fits";
        }
    }
}
