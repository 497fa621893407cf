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

TEST(UIRoot, CanvasIsLetterboxedIntoTheWindow)
{
    struct Case {
        int width;
        int height;
        Vec2 pixel;
        Vec2 canvas;
    };
    const Case cases[] = {
        {540, 960, {270.0f, 480.0f}, {540.0f, 960.0f}},
        {540, 960, {0.0f, 0.0f}, {0.0f, 1920.0f}},
        {1000, 960, {230.0f, 960.0f}, {0.0f, 0.0f}},     // bars left and right
        {540, 1200, {540.0f, 120.0f}, {1080.0f, 1920.0f}}, // bars above and below
    };
    engine::Engine::Reset();
    for (const Case& c : cases) {
        engine::Engine::Instance().GetScreen().SetSize(c.width, c.height);
        Vec2 canvas = UIRoot::ScreenToCanvas(c.pixel);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3f) << c.width << "x" << c.height;
        Vec2 back = UIRoot::CanvasToScreen(canvas);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
    engine::Engine::Reset();
}

class UITest : public EngineTest {
protected:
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
        auto* rect = control->AddComponent<engine::UIRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        control->AddComponent<engine::Image>();
        return control;
    }
    /// The window pixel of a canvas point.
    static Vec2 At(float x, float y) { return UIRoot::CanvasToScreen(Vec2(x, y)); }
    static std::string HitName(Vec2 pixel)
    {
        engine::Graphic* hit = UIRaycast::TopmostGraphic(pixel);
        return hit != nullptr ? hit->gameObject().Name() : "";
    }
};

TEST_F(UITest, TopmostControlFollowsSortOrderThenSiblingOrder)
{
    GameObject* popupRoot = Root("Tips", 5);
    GameObject* mainRoot = Root("Normal", 0);
    GameObject* panel = Control("Panel", mainRoot, Vec2(0.0f), Vec2(0.0f));
    auto* panelRect = panel->GetComponent<engine::UIRect>();
    panelRect->SetAnchorMin(Vec2(0.0f));
    panelRect->SetAnchorMax(Vec2(1.0f));
    Button* panelButton = panel->AddComponent<Button>();
    Control("Icon", panel, Vec2(0.0f), Vec2(200.0f));
    GameObject* badge = Control("Badge", panel, Vec2(50.0f, 0.0f), Vec2(100.0f));
    GameObject* popup = Control("Popup", popupRoot, Vec2(0.0f, 600.0f), Vec2(400.0f));
    Button* popupButton = popup->AddComponent<Button>();
    GameObject* label = Control("Label", popup, Vec2(0.0f), Vec2(400.0f));
    label->GetComponent<engine::Image>()->SetRaycastTarget(false);

    EXPECT_EQ(HitName(At(500.0f, 960.0f)), "Icon");
    EXPECT_EQ(HitName(At(590.0f, 960.0f)), "Badge") << "the later sibling is drawn on top";
    badge->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(HitName(At(590.0f, 960.0f)), "Icon");
    EXPECT_EQ(UIRaycast::ButtonAt(At(500.0f, 960.0f)), panelButton) << "the nearest ancestor's button";

    EXPECT_EQ(HitName(At(540.0f, 1560.0f)), "Popup") << "the higher sort order is on top";
    EXPECT_EQ(UIRaycast::ButtonAt(At(540.0f, 1560.0f)), popupButton);
    popupRoot->GetComponent<UIRoot>()->SetSortOrder(-1);
    EXPECT_EQ(HitName(At(540.0f, 1560.0f)), "Panel");
    popupRoot->GetComponent<UIRoot>()->SetSortOrder(5);

    popup->AddComponent<engine::FadeGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(HitName(At(540.0f, 1560.0f)), "Panel") << "a fade group that lets rays through";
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
    auto press = [&](Vec2 down, Vec2 up) {
        Eng().GetInput().PointerDownAt(down);
        Run(1);
        bool pressed = button->IsPressed();
        Eng().GetInput().PointerUpAt(up);
        Run(1);
        return pressed;
    };
    Vec2 centre = ok->GetComponent<engine::UIRect>()->ScreenCenter();
    Vec2 outside = At(100.0f, 100.0f);

    EXPECT_TRUE(press(centre, centre));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    press(centre, outside);
    press(outside, centre);
    EXPECT_EQ(clicks, 1) << "down and up must both be over the button";

    auto* group = ok->AddComponent<engine::FadeGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(press(centre, centre));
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
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_NEAR(image->GetColor().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0.0f, 100.0f));

    engine::Rect canvas = rect->CanvasRect();
    EXPECT_NEAR(canvas.min.x, 240.0f, 1e-3f);
    EXPECT_NEAR(canvas.min.y, 100.0f, 1e-3f);
    EXPECT_NEAR(canvas.size.x, 600.0f, 1e-3f);

    auto local = rect->ScreenPointToLocal(At(640.0f, 150.0f));
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 50.0f, 1e-3f);
    EXPECT_NEAR(local->y, 25.0f, 1e-3f);
    EXPECT_TRUE(rect->ContainsScreenPoint(At(830.0f, 150.0f)));
    EXPECT_FALSE(rect->ContainsScreenPoint(At(850.0f, 150.0f)));
}

} // namespace
