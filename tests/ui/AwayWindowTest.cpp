/*
 * Tests the payment for time away, from the stored last-run time to the coins in the purse. A case
 * writes a save, starts the game through Launch, then moves the wall clock by hand while frames
 * tick. AwayMgr works out the absence and holds the waiting coins, AwayWindow shows them, and
 * collecting, watching an ad or exiting pays them into CurrencyMgr. SaveFactory has to run before
 * Start. Wall-clock time and frame time are separate here: ticking frames does not move m_now.
 */
#include "ui/AwayWindow.h"

#include "core/LocalSave.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/WallClock.h"
#include "factory/CurrencyMgr.h"
#include "factory/SteadyIncome.h"
#include "game/Launch.h"
#include "integration/ProgramTestFolder.h"
#include "services/AdsManager.h"
#include "services/EventSink.h"
#include "services/SDKBundle.h"
#include "services/TestAd.h"
#include "services/TestAdOverlay.h"
#include "services/TestAdSdk.h"
#include "support/GameTest.h"
#include "ui/AwayMgr.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A fixed number of seconds, so an absence is exact: SaveFactory(3600) stores 1799996400.
constexpr std::int64_t NOW = 1'800'000'000;

/// A game on a save with the wall clock in the test's hand; every case at 1/60 s and 1/30 s frames.
class AwayWindowTest : public GameTest, public ::testing::WithParamInterface<float> {
protected:
    AwayWindowTest()
    {
        // The lambda captures this fixture, so the destructor has to remove it before m_now is
        // gone.
        engine::WallClock::SetSource([this] { return m_now; });
    }
    ~AwayWindowTest() override { engine::WallClock::SetSource(nullptr); }

    float Dt() const { return GetParam(); }
    /// A factory past the tutorial with the sword floor at level 5, last run `ago` seconds before.
    static void SaveFactory(std::int64_t ago, bool tutorial = false, int swordLevel = 5)
    {
        LocalSave::SetBool("IsOnTeach", tutorial);
        LocalSave::SetInt("Floor_Sword", swordLevel);
        // Kept as decimal text, which is also how the tests read it back.
        LocalSave::SetString(AwayTime::LAST_RUN_TIME, std::to_string(NOW - ago));
    }
    void Start(bool ads = false)
    {
        if (ads) {
            auto* manager = Eng().GetScene().CreateObject(AdsManager::TYPE_NAME)->AddComponent<AdsManager>();
            manager->SetSdk(std::make_unique<TestAdSdk>());
        }
        Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
        SDKBundle::SetEventSink(std::make_unique<EventSink>(m_folder.File("events.jsonl")));
        // One frame is enough for an absence found at start to open the window.
        Run(1, Dt());
    }
    static AwayWindow& Window() { return *AwayWindow::Instance(); }
    static std::string Shown(const char* path)
    {
        return Window().gameObject().Find(path)->GetComponent<engine::Text>()->GetText();
    }
    static engine::GameObject& Part(const char* path) { return *Window().gameObject().Find(path); }
    static void Click(const char* path) { Part(path).GetComponent<engine::Button>()->Click(); }
    /// After a second of play: no window, no coins waiting, the stored time replaced by now.
    void ExpectNothingPaid()
    {
        // Gives a late window time to appear. The clock stands still meanwhile, so the stored time
        // must be exactly NOW.
        RunSeconds(1.0f, Dt());
        EXPECT_FALSE(Window().hasOpen);
        EXPECT_EQ(AwayMgr::Instance().Waiting().coins, 0.0);
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0);
        EXPECT_EQ(LocalSave::GetString(AwayTime::LAST_RUN_TIME, ""), std::to_string(NOW));
    }
    /// Whether the events file holds the collect event's property `key` with `value` (as JSON).
    bool Reported(const std::string& key, const nlohmann::json& value) const
    {
        // Each property is an event line of its own, so name, key and value have to match on the
        // same line. Numbers compare by value, so 3600 also matches 3600.0. A miss adds a failure
        // with the wanted pair, which the caller's bare false would not show.
        std::istringstream lines(ProgramTestFolder::Read(m_folder.File("events.jsonl")));
        for (std::string line; std::getline(lines, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["event"] == AwayMgr::COLLECT_EVENT && event["key"] == key && event["value"] == value) {
                return true;
            }
        }
        ADD_FAILURE() << "no " << key << " = " << value.dump() << " in the events";
        return false;
    }

    std::int64_t m_now = NOW;
    ProgramTestFolder m_folder;
};

TEST_P(AwayWindowTest, AnHourAwayOpensTheWindowAtStartAndCollectAddsTheWorkedOutCoins)
{
    SaveFactory(3600);
    Start();
    ASSERT_TRUE(Window().hasOpen);
    // The expected pay is the steady income per second times the seconds away, rounded down to
    // whole coins.
    const double coins = std::floor(SteadyIncome::Current() * 3600.0);
    ASSERT_GT(coins, 0.0);
    EXPECT_EQ(AwayMgr::Instance().Waiting().seconds, 3600);
    EXPECT_EQ(AwayMgr::Instance().Waiting().coins, coins);
    EXPECT_EQ(Shown("Root/background/txtAway"), "You were away 1h 00m");
    EXPECT_EQ(Shown("Root/background/Reward/txtCoin"), "+" + AwayWindow::CoinsText(coins));
    EXPECT_FALSE(Part("Root/btnDouble").ActiveSelf()) << "no ad back end, no double button";
    EXPECT_EQ(LocalSave::GetString(AwayTime::LAST_RUN_TIME, ""), std::to_string(NOW));

    RunSeconds(0.5f, Dt());
    // Read right before the click, so that whatever the purse held by then does not count as pay.
    const double before = CurrencyMgr::Instance().Coin();
    Click("Root/btnCollect");
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), before + coins);
    EXPECT_FALSE(Window().hasOpen);
    EXPECT_EQ(AwayMgr::Instance().Waiting().coins, 0.0);
    EXPECT_TRUE(Reported("Seconds", 3600));
    EXPECT_TRUE(Reported("Coin", coins));
    EXPECT_TRUE(Reported("Doubled", false));

    // Clicks the button of a window already closed: with nothing waiting, it must neither pay
    // again nor reopen.
    Click("Root/btnCollect");
    RunSeconds(1.0f, Dt());
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), before + coins) << "paid once";
    EXPECT_FALSE(Window().hasOpen);
}

TEST_P(AwayWindowTest, NothingIsPaidWhileTheTutorialRuns)
{
    SaveFactory(3600, true);
    Start();
    ExpectNothingPaid();
}

TEST_P(AwayWindowTest, NothingIsPaidBeforeAFloorIsBuilt)
{
    // Sword level 0 stands for a factory with no floor built, the tutorial being over.
    SaveFactory(3600, false, 0);
    Start();
    ExpectNothingPaid();
}

TEST_P(AwayWindowTest, FramesResumedAfterMoreThanAMinuteOpenTheWindow)
{
    SaveFactory(0);
    Start();
    RunSeconds(1.0f, Dt());
    EXPECT_FALSE(Window().hasOpen) << "no time away at start";
    // Exactly sixty seconds is still below the limit; the absence has to be longer than a minute.
    m_now += 60;
    Run(1, Dt());
    EXPECT_FALSE(Window().hasOpen) << "a minute is no absence";
    m_now += 61;
    Run(1, Dt());
    ASSERT_TRUE(Window().hasOpen);
    // 61 and not 121: the frame after the first jump moved the last-run time on, so that minute is
    // not counted later.
    EXPECT_EQ(AwayMgr::Instance().Waiting().seconds, 61);
    EXPECT_EQ(Shown("Root/background/txtAway"), "You were away 1m 01s");
    m_now += 7200;
    Run(1, Dt());
    EXPECT_EQ(AwayMgr::Instance().Waiting().seconds, 61 + 7200) << "a second absence adds to the open window";
    // 7261 s is 2 h 1 min 1 s; from an hour up the seconds are not shown.
    EXPECT_EQ(Shown("Root/background/txtAway"), "You were away 2h 01m");
}

TEST_P(AwayWindowTest, TheWindowWaitsUntilNoOtherWindowIsOpen)
{
    SaveFactory(0);
    Start();
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    m_now += 600;
    RunSeconds(1.0f, Dt());
    EXPECT_FALSE(Window().hasOpen);
    // The absence is worked out at once and the coins are held; only the window is put off until
    // the other one closes.
    EXPECT_GT(AwayMgr::Instance().Waiting().coins, 0.0);
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
    RunSeconds(1.0f, Dt());
    EXPECT_TRUE(Window().hasOpen);
}

TEST_P(AwayWindowTest, AWatchedRewardedAdDoublesTheCoins)
{
    SaveFactory(1800);
    Start(true);
    ASSERT_TRUE(Window().hasOpen);
    const double coins = AwayMgr::Instance().Waiting().coins;
    EXPECT_FALSE(Part("Root/btnDouble").ActiveSelf()) << "the ad is still loading";
    // The window stays open while the ad loads, and the double button appears without reopening
    // it.
    RunSeconds(TestAd::LOAD_SECONDS + Dt(), Dt());
    ASSERT_TRUE(Part("Root/btnDouble").ActiveSelf());

    Click("Root/btnDouble");
    TestAdOverlay& overlay = static_cast<TestAdSdk*>(AdsManager::Instance()->Sdk())->Overlay();
    ASSERT_TRUE(overlay.CardShown());
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0) << "nothing before the ad has been watched";
    EXPECT_TRUE(Window().hasOpen);
    // Closing the card reports the reward, and that pays the doubled sum and closes the window in
    // the same call, with no frame ticked between.
    overlay.CloseCard();
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 2.0 * coins);
    EXPECT_FALSE(Window().hasOpen);
    EXPECT_TRUE(Reported("Doubled", true));
    EXPECT_TRUE(Reported("Coin", 2.0 * coins));
}

TEST_P(AwayWindowTest, CoinsStillWaitingAtExitAreAddedAndTheTimeIsStored)
{
    SaveFactory(900);
    Start();
    const double coins = AwayMgr::Instance().Waiting().coins;
    ASSERT_GT(coins, 0.0);
    // Thirty seconds is too short to count as a second absence, so the waiting coins stay as they
    // were while the time to store moves on.
    m_now += 30;
    RunSeconds(0.1f, Dt());
    // Nobody clicked collect: leaving the game pays the waiting coins by itself, undoubled.
    AwayMgr::Instance().OnExit();
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), coins);
    EXPECT_EQ(LocalSave::GetString(AwayTime::LAST_RUN_TIME, ""), std::to_string(NOW + 30));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AwayWindowTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

TEST(AwayWindowTexts, TimeAwayReadsInHoursMinutesAndSeconds)
{
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Below a minute only seconds are shown, below an hour minutes and two-digit seconds, then
    // hours and two-digit minutes. So 754 is 12 * 60 + 34, and 3900 is 65 minutes, read as 1h 05m.
    for (Case c : {Case{0, "0s"}, Case{45, "45s"}, Case{60, "1m 00s"}, Case{754, "12m 34s"}, Case{3600, "1h 00m"},
                   Case{3900, "1h 05m"}, Case{7200, "2h 00m"}}) {
        EXPECT_EQ(AwayWindow::AwayText(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
