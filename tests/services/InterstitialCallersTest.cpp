// Every moment the game asks for an interstitial writes "inter" first and then asks the
// ads manager, when the scene has one.

#include "FakeAdSdk.h"
#include "core/Send.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/GameStateMgr.h"
#include "services/AdsManager.h"
#include "support/GameTest.h"
#include "ui/BattleWindow.h"
#include "ui/GetWindow.h"
#include "ui/WindowMgr.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test puts the game just before a moment that asks for an interstitial, triggers it, and
// then reads two traces: the "inter" lines in the log and the shows in the fake SDK's ledger.
class InterstitialCallersTest : public GameTest {
protected:
    static void OpenMainScreen()
    {
        GameStateMgr::Instance().SwitchState(GameState::Loading);
        GameStateMgr::Instance().SwitchState(GameState::Battle);
    }
    /// A started manager on the fake SDK whose first interstitial has loaded.
    std::shared_ptr<FakeAd> ManagerWithALoadedInterstitial()
    {
        AdsManager* manager = Eng().GetScene().CreateObject(AdsManager::TYPE_NAME)->AddComponent<AdsManager>();
        manager->SetSdk(std::make_unique<FakeAdSdk>(m_ledger));
        Run(1);
        std::shared_ptr<FakeAd> loaded = m_ledger->Last(AdFormat::Interstitial);
        loaded->CompleteLoad();
        return loaded;
    }
    // Gives each caller a clean start: global state is reset, then the asset root, empty
    // preferences and a new ledger are set. The ledger must be replaced before a manager is
    // created, since the fake SDK takes it then.
    void FreshGame()
    {
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        m_ledger = std::make_shared<FakeAdLedger>();
    }

    std::shared_ptr<FakeAdLedger> m_ledger = std::make_shared<FakeAdLedger>();
};

// Splits a scenario in two so that a test can create the manager and take its counts between the
// setup and the moment itself.
struct Caller {
    const char* name;
    /// Puts the game just before the moment (the manager, if any, comes after it).
    std::function<void()> before;
    std::function<void()> moment;
};

std::vector<Caller> Callers()
{
    auto openFirst = [] {
        GameStateMgr::Instance().SwitchState(GameState::Loading);
        GameStateMgr::Instance().SwitchState(GameState::Battle);
    };
    // In the first row opening the main screen is the moment itself, so it needs no setup. The
    // other rows open the screen beforehand, and that opening already writes one "inter".
    return {
        {"the main screen opens", [] {}, openFirst},
        {"the order panel button", openFirst,
         [] {
             BattleWindow::Instance()->gameObject().Find("Root/OrderBG/btnUP")->GetComponent<engine::Button>()->Click();
         }},
        {"another window reports it closed", openFirst,
         [] { Send::SendMsg(SendType::OnOtherWindowClose); }},
        {"the reward window closes", openFirst,
         [] {
             WindowMgr::Instance().OpenWindow<GetWindow>();
             WindowMgr::Instance().CloseWindow<GetWindow>();
         }},
    };
}

TEST_F(InterstitialCallersTest, EachCallerWritesInterAndShowsOneInterstitialWhenTheSceneHasTheManager)
{
    for (const Caller& caller : Callers()) {
        SCOPED_TRACE(caller.name);
        FreshGame();
        caller.before();
        Run(30);
        // Created only after the setup, because opening the main screen asks for an interstitial
        // too and would use up the loaded ad before the moment under test.
        std::shared_ptr<FakeAd> loaded = ManagerWithALoadedInterstitial();
        // The log may already hold lines from the setup, so only the increase is checked.
        const int intersBefore = m_log.Count("inter");
        ASSERT_EQ(loaded->shows, 0);
        caller.moment();
        // Gives the reward window time to finish closing, since it asks only once it is hidden.
        Run(30);
        EXPECT_EQ(m_log.Count("inter"), intersBefore + 1);
        EXPECT_EQ(loaded->shows, 1);
        // One ad was shown and its replacement requested, so the count is 2; a second request for
        // the same moment would not raise it, but would add an "inter" line.
        EXPECT_EQ(m_ledger->Count(AdFormat::Interstitial), 2) << "the next one is loading";
    }
}

TEST_F(InterstitialCallersTest, ASceneWithoutTheManagerStillWritesInterAtEveryCaller)
{
    for (const Caller& caller : Callers()) {
        SCOPED_TRACE(caller.name);
        FreshGame();
        caller.before();
        Run(30);
        const int intersBefore = m_log.Count("inter");
        caller.moment();
        Run(30);
        // With no manager the request ends at the log line, and the caller must get through
        // without one.
        EXPECT_EQ(AdsManager::Instance(), nullptr);
        EXPECT_EQ(m_log.Count("inter"), intersBefore + 1);
    }
}

TEST_F(InterstitialCallersTest, TheRewardWindowAsksOnlyAfterItHasBeenHidden)
{
    OpenMainScreen();
    std::shared_ptr<FakeAd> loaded = ManagerWithALoadedInterstitial();
    GetWindow* reward = GetWindow::Instance();
    WindowMgr::Instance().OpenWindow<GetWindow>();
    RunSeconds(0.5f);
    WindowMgr::Instance().CloseWindow<GetWindow>();
    // No tick has run since the close call, so the window is still visible. Half a second later it
    // is hidden and the ad has been shown.
    EXPECT_EQ(loaded->shows, 0) << "its closing animation still runs";
    RunSeconds(0.5f);
    EXPECT_FALSE(reward->gameObject().ActiveSelf());
    EXPECT_EQ(loaded->shows, 1);
}

} // namespace
