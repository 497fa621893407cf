/*
 * Checks the text answers of WebTestEntry against a small scene. Each test starts with a 540 by
 * 1170 screen, a canvas and two buttons of the same name, so a path has to tell the twins apart by
 * index. The remaining tests fill the preference store or run engine ticks, then ask the static
 * queries. A query with nothing to report answers nullopt rather than a made-up value.
 */
#include "app/WebTestEntry.h"

#include "engine/GameObject.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "support/EngineTest.h"

#include <memory>

namespace {

class WebTestEntryTest : public EngineTest {
protected:
    WebTestEntryTest()
    {
        Eng().GetScreen().SetSize(540, 1170);
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        engine::GameObject* canvas = GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::UIRoot>();
        m_first = Button(canvas, engine::Vec2(-100.0f, 200.0f));
        m_second = Button(canvas, engine::Vec2(120.0f, -300.0f));
    }

    // Each button is named "btn" under the same parent, so creation order decides the path: the
    // first answers to "Canvas/btn", the second to "Canvas/btn[1]".
    engine::UIRect* Button(engine::GameObject* parent, engine::Vec2 position)
    {
        engine::GameObject* button = GetScene().CreateObject("btn", &parent->GetTransform());
        auto* rect = button->AddComponent<engine::UIRect>();
        rect->SetSizeDelta(engine::Vec2(80.0f, 40.0f));
        rect->SetAnchoredPosition(position);
        return rect;
    }

    engine::UIRect* m_first = nullptr;
    engine::UIRect* m_second = nullptr;
};

TEST_F(WebTestEntryTest, TheCentreIsWhereAClickOnThatPathPresses)
{
    // The canvas lays 1080 units across 540 pixels: half a pixel a unit, y downwards.
    EXPECT_EQ(WebTestEntry::UiCentre("Canvas/btn"), "220 485 540 1170");
    // The canvas centre is pixel (270, 585). The second button's offset (120, -300) halves to (60,
    // -150), and y turns over: 270 + 60 = 330, 585 + 150 = 735. The last two numbers are the
    // screen size.
    EXPECT_EQ(WebTestEntry::UiCentre("Canvas/btn[1]"), "330 735 540 1170");
    EXPECT_EQ(m_second->ScreenCenter(), engine::Vec2(330.0f, 735.0f)) << "where a scripted click presses";
}

TEST_F(WebTestEntryTest, NoCentreForAMissingHiddenOrRectlessObject)
{
    EXPECT_EQ(WebTestEntry::UiCentre("Canvas/btn[2]"), std::nullopt);
    EXPECT_EQ(WebTestEntry::UiCentre("Canvas/nothing"), std::nullopt);
    EXPECT_EQ(WebTestEntry::UiCentre("Canvas"), std::nullopt) << "the canvas has no UIRect";
    EXPECT_EQ(WebTestEntry::UiCentre(""), std::nullopt);
    m_second->gameObject().SetActive(false);
    EXPECT_EQ(WebTestEntry::UiCentre("Canvas/btn[1]"), std::nullopt) << "a hidden button cannot be tapped";
}

TEST_F(WebTestEntryTest, PreferencesReadAsPrefsGetPrintsThem)
{
    engine::PreferenceStore& store = Eng().Preferences();
    store.Set("Floor_Sword", 1);
    store.Set("Speed", 0.25f);
    store.Set("OrderId_0", std::string("101,3,16,114"));
    EXPECT_EQ(WebTestEntry::Preference("Floor_Sword"), "1");
    EXPECT_EQ(WebTestEntry::Preference("Speed"), "0.25");
    EXPECT_EQ(WebTestEntry::Preference("OrderId_0"), "101,3,16,114");
    EXPECT_EQ(WebTestEntry::Preference("Floor_Axe"), std::nullopt);
}

TEST_F(WebTestEntryTest, FramesCountTheEngineTicks)
{
    // The counter is compared with its own earlier value, so the test does not depend on it
    // starting at zero.
    const long long before = WebTestEntry::Frames();
    Run(3);
    EXPECT_EQ(WebTestEntry::Frames(), before + 3);
}

} // namespace
