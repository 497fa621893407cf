/*
 * Drives the test ad back end through game time and checks what it shows and reports. An ad made
 * by TestAdSdk is loaded, frames are ticked until LOAD_SECONDS have passed, and the ad's callbacks
 * and the SDK's overlay are then inspected. Interstitial and rewarded ads appear as a card when
 * shown, and a banner appears as a strip as soon as it has loaded. The interstitial case goes
 * through AdsManager, which loads a replacement ad; the others use the SDK directly.
 */
#include "services/TestAdSdk.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "services/AdObject.h"
#include "services/AdsManager.h"
#include "services/TestAd.h"
#include "services/TestAdOverlay.h"
#include "support/GameTest.h"

#include <string>
#include <vector>

namespace {

/// The test ads run on game time: every case at 1/60 s and at 1/30 s frames.
class TestAdSdkTest : public GameTest, public ::testing::WithParamInterface<float> {
protected:
    float Dt() const { return GetParam(); }
    void Seconds(float seconds) { RunSeconds(seconds, Dt()); }

    /// A full-screen button on a normal layer, standing for whatever lies under an ad.
    void PutButtonBelow()
    {
        // Sort order 10 has to stay under the ad overlay's, or the card would not be the topmost
        // graphic in the interstitial test.
        engine::GameObject* layer = Eng().GetScene().CreateObject("Layer");
        layer->AddComponent<engine::UIRoot>()->SetSortOrder(10);
        engine::GameObject* below = Eng().GetScene().CreateObject("Below", &layer->GetTransform());
        auto* rect = below->AddComponent<engine::UIRect>();
        // Anchors from 0 to 1 with no size delta stretch the rectangle over the whole layer, so a
        // tap anywhere on screen would reach it.
        rect->SetAnchorMin(engine::Vec2(0.0f));
        rect->SetAnchorMax(engine::Vec2(1.0f));
        rect->SetSizeDelta(engine::Vec2(0.0f));
        below->AddComponent<engine::Image>();
        below->AddComponent<engine::Button>()->AddListener([this] { ++m_belowClicks; });
    }
    /// Pointer down and up at `pixel`, one frame each.
    void Tap(const engine::Vec2& pixel)
    {
        Eng().GetInput().PointerDownAt(pixel);
        Run(1, Dt());
        Eng().GetInput().PointerUpAt(pixel);
        Run(1, Dt());
    }
    static engine::Vec2 Centre(engine::GameObject& object) { return object.GetComponent<engine::UIRect>()->ScreenCenter(); }

    int m_belowClicks = 0;
};

TEST_P(TestAdSdkTest, AnAdLoadsAfterThreeSecondsOfGameTimeAndReportsItOnce)
{
    TestAdSdk sdk;
    std::shared_ptr<AdObject> ad = sdk.CreateAd(AdFormat::Interstitial, "");
    int loadedEvents = 0;
    ad->SubscribeLoaded([&loadedEvents] { ++loadedEvents; });
    ad->Load();
    ad->Load();
    // With the three seconds of the test's name this is 2.9 s: 174 frames at 1/60 s, or 87 at 1/30
    // s.
    Seconds(TestAd::LOAD_SECONDS - 0.1f);
    EXPECT_FALSE(ad->IsLoaded());
    // The extra frame absorbs rounding in the summed frame times: 7 more frames at 1/60 s make
    // 181, one past the exact 180.
    Seconds(0.1f + Dt());
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(loadedEvents, 1) << "a second Load while loading starts nothing";
}

TEST_P(TestAdSdkTest, AnAdDroppedWhileLoadingNeverCompletes)
{
    TestAdSdk sdk;
    std::weak_ptr<AdObject> dropped;
    {
        // The inner scope holds the test's only strong reference, so the weak pointer expires only
        // if neither the SDK nor a pending load keeps the ad alive. A banner is used because it
        // shows itself once loaded, which would make a completed load visible.
        std::shared_ptr<AdObject> ad = sdk.CreateAd(AdFormat::Banner, "");
        ad->Load();
        dropped = ad;
    }
    Seconds(TestAd::LOAD_SECONDS + 1.0f);
    EXPECT_TRUE(dropped.expired());
    EXPECT_FALSE(sdk.Overlay().BannerShown());
}

TEST_P(TestAdSdkTest, AnInterstitialIsAFullScreenCardThatTakesThePointerUntilClosed)
{
    PutButtonBelow();
    AdsManager* manager = Eng().GetScene().CreateObject(AdsManager::TYPE_NAME)->AddComponent<AdsManager>();
    manager->SetSdk(std::make_unique<TestAdSdk>());
    Run(1, Dt());
    // The downcast holds because the test installed a TestAdSdk itself just above.
    auto& overlay = static_cast<TestAdSdk*>(manager->Sdk())->Overlay();
    const engine::Vec2 middle = Eng().GetScreen().Size() * 0.5f;

    manager->ShowInterstitial();
    EXPECT_FALSE(overlay.CardShown()) << "still loading";
    Seconds(TestAd::LOAD_SECONDS + Dt());
    // Taken before the show, because showing makes the manager replace its interstitial with a new
    // one that starts loading.
    std::shared_ptr<AdObject> shown = manager->interstitial;
    int closedEvents = 0;
    shown->SubscribeClosed([&closedEvents] { ++closedEvents; });
    manager->ShowInterstitial();
    ASSERT_TRUE(overlay.CardShown());
    ASSERT_NE(overlay.Root(), nullptr);
    engine::GameObject* card = overlay.Root()->Find("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ActiveInHierarchy());
    EXPECT_EQ(overlay.Root()->Find("Card/Frame/txtTitle")->GetComponent<engine::Text>()->GetText(), "Advertisement");
    const engine::Rect area = card->GetComponent<engine::UIRect>()->CanvasRect();
    EXPECT_FLOAT_EQ(area.size.x, engine::UIRoot::CANVAS_WIDTH);
    EXPECT_FLOAT_EQ(area.size.y, engine::UIRoot::CANVAS_HEIGHT);

    // The middle and two opposite corners, 5 pixels in, so a card that left an edge uncovered
    // would let a tap through.
    for (const engine::Vec2& pixel : {middle, engine::Vec2(5.0f, 5.0f), Eng().GetScreen().Size() - 5.0f}) {
        EXPECT_EQ(engine::UIRaycast::TopmostGraphic(pixel)->gameObject().Name(), "Card");
        Tap(pixel);
    }
    EXPECT_EQ(m_belowClicks, 0) << "the card takes the pointer";
    EXPECT_NE(manager->interstitial, shown) << "the next one is loading";

    Tap(Centre(*overlay.Root()->Find("Card/btnClose")));
    EXPECT_FALSE(overlay.CardShown());
    // The pointer is still valid here: closing deactivates the card's object and does not destroy
    // it.
    EXPECT_FALSE(card->ActiveSelf());
    EXPECT_EQ(closedEvents, 1);
    // The same pixel that hit the card before now reaches the button, so the closed card no longer
    // blocks input.
    Tap(middle);
    EXPECT_EQ(m_belowClicks, 1) << "the pointer is back once the card is closed";
}

TEST_P(TestAdSdkTest, ARewardedAdReportsTheRewardAndThenItsCloseWhenTheCardCloses)
{
    TestAdSdk sdk;
    std::shared_ptr<AdObject> ad = sdk.CreateAd(AdFormat::Rewarded, "");
    std::vector<std::string> events;
    // Both callbacks append to one list, so the final comparison checks their order as well as
    // their number.
    ad->SubscribeEarnedReward([&events](const AdReward& reward) { events.push_back("earned " + reward.type); });
    ad->SubscribeClosed([&events] { events.push_back("closed"); });
    ad->Load();
    Seconds(TestAd::LOAD_SECONDS + Dt());
    ad->Show();
    ASSERT_TRUE(sdk.Overlay().CardShown());
    EXPECT_EQ(sdk.Overlay().Root()->Find("Card/Frame/txtKind")->GetComponent<engine::Text>()->GetText(),
              "Rewarded video (test)");
    EXPECT_TRUE(events.empty()) << "nothing before the card closes";
    // A second show while the card is up must add nothing: closing still yields one reward and one
    // close.
    ad->Show();
    sdk.Overlay().CloseCard();
    EXPECT_EQ(events, (std::vector<std::string>{"earned Reward", "closed"}));
    EXPECT_FALSE(ad->IsLoaded()) << "used up by its show";
}

// No Show call is made: loading alone puts the banner up.
TEST_P(TestAdSdkTest, ABannerIsAStripAlongTheTopEdgeShownOnceLoaded)
{
    TestAdSdk sdk;
    std::shared_ptr<AdObject> banner = sdk.CreateAd(AdFormat::Banner, "");
    banner->Load();
    Seconds(TestAd::LOAD_SECONDS - 0.1f);
    EXPECT_FALSE(sdk.Overlay().BannerShown());
    Seconds(0.1f + Dt());
    ASSERT_TRUE(sdk.Overlay().BannerShown());
    engine::GameObject* strip = sdk.Overlay().Root()->Find("Banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveInHierarchy());
    const engine::Rect area = strip->GetComponent<engine::UIRect>()->CanvasRect();
    EXPECT_FLOAT_EQ(area.min.x, 0.0f);
    EXPECT_FLOAT_EQ(area.size.x, engine::UIRoot::CANVAS_WIDTH);
    // Canvas y grows upwards, so a top edge equal to the canvas height means the strip touches the
    // top of the screen.
    EXPECT_FLOAT_EQ(area.Max().y, engine::UIRoot::CANVAS_HEIGHT);
    EXPECT_LT(area.size.y, engine::UIRoot::CANVAS_HEIGHT / 8.0f);
    EXPECT_FALSE(sdk.Overlay().CardShown());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TestAdSdkTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
