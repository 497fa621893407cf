/*
 * Tests when the ads manager creates, loads, shows and replaces its ads. Most tests give it a fake
 * SDK before its first tick; that tick starts the manager, which initialises the SDK and requests
 * its first ads. The fake writes each created ad into a ledger shared with the test, and the test
 * itself decides when an ad is loaded, rewarded or closed. Comparing the ledger with the manager's
 * current ads shows whether a call made a new ad or left the old one in place.
 */
#include "services/AdsManager.h"

#include "FakeAdSdk.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "integration/ProgramTestFolder.h"
#include "support/GameTest.h"

namespace {

class AdsManagerTest : public GameTest {
protected:
    /// A manager on a fresh object, on the fake SDK; not started yet.
    AdsManager& Create()
    {
        // Adding the component does not start it, which leaves time to set the SDK before the
        // first tick. The ledger is shared, so it stays readable after the SDK is moved into the
        // manager.
        m_manager = Eng().GetScene().CreateObject(AdsManager::TYPE_NAME)->AddComponent<AdsManager>();
        m_manager->SetSdk(std::make_unique<FakeAdSdk>(m_ledger));
        return *m_manager;
    }
    AdsManager& CreateAndStart()
    {
        Create();
        Run(1);
        return *m_manager;
    }

    std::shared_ptr<FakeAdLedger> m_ledger = std::make_shared<FakeAdLedger>();
    AdsManager* m_manager = nullptr;
};

TEST_F(AdsManagerTest, InstanceIsTheCreatedManagerAndNullInASceneWithoutOne)
{
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    AdsManager& manager = Create();
    EXPECT_EQ(AdsManager::Instance(), &manager) << "set on creation, before start";
}

TEST_F(AdsManagerTest, StartInitialisesTheSdkOnceThenLoadsOneInterstitialAndOneRewardedAd)
{
    AdsManager& manager = CreateAndStart();
    // The fake reports initialisation complete at once, so both ads exist after the first tick.
    // The extra ticks would reveal a repeated request.
    Run(10);
    EXPECT_EQ(m_ledger->initializations, 1);
    ASSERT_EQ(m_ledger->created.size(), 2u);
    EXPECT_EQ(m_ledger->created[0]->Format(), AdFormat::Interstitial);
    EXPECT_EQ(m_ledger->created[1]->Format(), AdFormat::Rewarded);
    EXPECT_EQ(m_ledger->created[0]->loads, 1);
    EXPECT_EQ(m_ledger->created[1]->loads, 1);
    EXPECT_EQ(manager.interstitial, m_ledger->created[0]);
    EXPECT_EQ(manager.rewardedAd, m_ledger->created[1]);
    EXPECT_EQ(manager.bannerView, nullptr) << "no banner until one is asked for";
}

TEST_F(AdsManagerTest, ShowsThatFindNoLoadedAdDoNothingAndStartNoLoad)
{
    struct Case {
        const char* name;
        bool started;
    };
    for (const Case& c : {Case{"before the manager has started", false}, Case{"while the ads are loading", true}}) {
        SCOPED_TRACE(c.name);
        // A new ledger for each case, set before the manager is created because the fake SDK takes
        // its ledger then.
        m_ledger = std::make_shared<FakeAdLedger>();
        AdsManager& manager = c.started ? CreateAndStart() : Create();
        const size_t created = m_ledger->created.size();
        manager.ShowInterstitial();
        manager.ShowRewarded();
        manager.ShowInterstitial();
        EXPECT_EQ(m_ledger->created.size(), created);
        // Before start the ledger is empty and this loop checks nothing; the size check above
        // covers that case. After start it holds the two loading ads.
        for (const auto& ad : m_ledger->created) {
            EXPECT_EQ(ad->shows, 0);
            EXPECT_EQ(ad->loads, 1) << "no second load of the same ad";
        }
        // Removes this case's manager before the next one is created.
        Eng().GetScene().Destroy(&manager.gameObject());
    }
}

TEST_F(AdsManagerTest, TwoShowsAfterOneLoadShowOnceAndTheSecondWaitsForTheNextLoad)
{
    AdsManager& manager = CreateAndStart();
    std::shared_ptr<FakeAd> first = m_ledger->Last(AdFormat::Interstitial);
    first->CompleteLoad();

    // Showing replaces the interstitial at once, without waiting for an event. The fake's loaded
    // flag stays true after a show, so only this replacement keeps the second call from showing
    // the first ad again.
    manager.ShowInterstitial();
    EXPECT_EQ(first->shows, 1);
    std::shared_ptr<FakeAd> second = m_ledger->Last(AdFormat::Interstitial);
    ASSERT_NE(second, first) << "a new interstitial starts loading at once";
    EXPECT_EQ(second->loads, 1);
    EXPECT_EQ(manager.interstitial, second);

    manager.ShowInterstitial();
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(second->shows, 0);
    EXPECT_EQ(m_ledger->Count(AdFormat::Interstitial), 2) << "at most one interstitial loading";

    second->CompleteLoad();
    manager.ShowInterstitial();
    EXPECT_EQ(second->shows, 1);
    EXPECT_EQ(m_ledger->Count(AdFormat::Interstitial), 3);
}

TEST_F(AdsManagerTest, BothRewardedEventsOfOneViewingStartTwoReloadsAndTheLaterObjectWins)
{
    AdsManager& manager = CreateAndStart();
    std::shared_ptr<FakeAd> viewed = m_ledger->Last(AdFormat::Rewarded);
    viewed->CompleteLoad();
    EXPECT_EQ(m_ledger->Count(AdFormat::Rewarded), 1) << "the loaded event changes nothing";

    manager.ShowRewarded();
    EXPECT_EQ(viewed->shows, 1);
    EXPECT_EQ(m_ledger->Count(AdFormat::Rewarded), 1) << "a shown rewarded ad is replaced only by its events";

    // The reward and the close each start a reload, so one viewing takes the count from 1 to 3.
    // The viewed ad still reports to the manager after it has been replaced, which is why the
    // close counts too.
    viewed->EarnReward();
    std::shared_ptr<FakeAd> afterReward = m_ledger->Last(AdFormat::Rewarded);
    viewed->Close();
    std::shared_ptr<FakeAd> afterClose = m_ledger->Last(AdFormat::Rewarded);

    EXPECT_EQ(m_ledger->Count(AdFormat::Rewarded), 3);
    EXPECT_NE(afterReward, viewed);
    EXPECT_NE(afterClose, afterReward);
    EXPECT_EQ(afterReward->loads, 1);
    EXPECT_EQ(afterClose->loads, 1);
    EXPECT_EQ(manager.rewardedAd, afterClose);
}

TEST_F(AdsManagerTest, RequestsBeforeStartDoNothingAndABannerLoadsOnceStarted)
{
    AdsManager& manager = Create();
    manager.ShowBanner();
    manager.RequestInterstitial();
    manager.CreateAndLoadRewardedAd();
    EXPECT_TRUE(m_ledger->created.empty());
    Run(1);
    // This SDK writes to a ledger of its own. The banner appearing in m_ledger below proves that
    // the running SDK was kept.
    manager.SetSdk(std::make_unique<FakeAdSdk>(std::make_shared<FakeAdLedger>()));
    EXPECT_TRUE(m_log.Contains("AdsManager: the ad SDK is chosen before start; kept the running one"));
    manager.ShowBanner();
    ASSERT_EQ(m_ledger->Count(AdFormat::Banner), 1);
    EXPECT_EQ(manager.bannerView, m_ledger->Last(AdFormat::Banner));
    EXPECT_EQ(m_ledger->Last(AdFormat::Banner)->loads, 1);
}

TEST_F(AdsManagerTest, AdUnitIdsComeFromTheSettingsAsset)
{
    // The settings file and asset root must be in place before the manager is created and started,
    // or the ads would be requested without these ids.
    ProgramTestFolder root;
    std::filesystem::create_directories(root.File("SDKBundle"));
    root.Write("SDKBundle/Settings.json",
               R"({"bannerAdUnitId": "unit-b", "interstitialAdUnitId": "unit-i", "rewardedAdUnitId": "unit-r"})");
    Eng().GetAssets().SetRoot(root.File(""));
    AdsManager& manager = CreateAndStart();
    manager.ShowBanner();
    EXPECT_EQ(m_ledger->Last(AdFormat::Interstitial)->unitId, "unit-i");
    EXPECT_EQ(m_ledger->Last(AdFormat::Rewarded)->unitId, "unit-r");
    EXPECT_EQ(m_ledger->Last(AdFormat::Banner)->unitId, "unit-b");
}

// No SDK is set here, so the manager picks its own. That one still returns ad objects, so the
// pointers are not null, but they never become loaded, and asking to show one changes nothing.
TEST_F(AdsManagerTest, ShippedSettingsGiveEmptyUnitIdsAndTheNoneBackEnd)
{
    AdsManager* manager = Eng().GetScene().CreateObject(AdsManager::TYPE_NAME)->AddComponent<AdsManager>();
    Run(1);
    ASSERT_NE(manager->interstitial, nullptr);
    ASSERT_NE(manager->rewardedAd, nullptr);
    EXPECT_EQ(manager->unitIds.interstitial, "");
    RunSeconds(10.0f);
    EXPECT_FALSE(manager->interstitial->IsLoaded()) << "nothing ever loads";
    EXPECT_FALSE(manager->rewardedAd->IsLoaded());
    manager->ShowInterstitial();
    EXPECT_FALSE(manager->interstitial->IsLoaded());
}

} // namespace
