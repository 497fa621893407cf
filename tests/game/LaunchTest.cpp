/*
 * Starts the game by adding Launch to an object and checks its two phases. Adding the component
 * logs the banner, places the coroutine runner and applies the app settings at once. The first
 * frame then runs the start hook, which loads the tables and passes through Loading into Battle.
 * Tests that need the tables or a running game therefore call MakeLaunch() and then Run(1). The
 * debug key tests build on the same fixture and count the experience sent over the message bus.
 */
#include "game/Launch.h"

#include "core/CoDelegator.h"
#include "core/DebugKeys.h"
#include "game/GameStateMgr.h"
#include "core/Send.h"
#include "engine/AppSettings.h"
#include "engine/GameObject.h"
#include "refdata/RefBuild.h"
#include "refdata/RefFloor.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefFloorLevel.h"
#include "refdata/RefMelt.h"
#include "refdata/RefMiner.h"
#include "refdata/RefOrder.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"

#include "support/GameTest.h"

#include <string>
#include <vector>

class StartUp : public GameTest {
protected:
    // Runs no frame, so a caller can look at the state between awake and the start hook.
    engine::GameObject* MakeLaunch()
    {
        engine::GameObject* object = Eng().GetScene().CreateObject("Launch");
        object->AddComponent<Launch>();
        return object;
    }
};

TEST_F(StartUp, AwakeLogsBannerAndPutsTheRunnerOnTheSameObject)
{
    engine::GameObject* object = MakeLaunch();
    std::vector<std::string> info = m_log.Texts(engine::LogLevel::Info);
    ASSERT_GE(info.size(), 2u);
    EXPECT_EQ(info[0], " Launch Awake Begin......");
    EXPECT_EQ(info[1], " VexoFrameWork Version:0.1.7");
    EXPECT_EQ(&CoDelegator::Instance().gameObject(), object);
    EXPECT_EQ(&Launch::Instance(), object->GetComponent<Launch>());
    EXPECT_FALSE(engine::AppSettings::VSync());
    EXPECT_FALSE(engine::AppSettings::ScreenSleepAllowed());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None) << "start-up waits for the start hook";
}

TEST_F(StartUp, StartHookEndsInBattleAfterLoading)
{
    MakeLaunch();
    Run(1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_FALSE(m_log.Contains("The Same State, Please Check Code"));
    Run(3);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle) << "the start hook runs once";
}

TEST_F(StartUp, LogsTheBannerThenEveryTableInTheFixedOrder)
{
    MakeLaunch();
    Run(1);
    // Built after the first frame because the counts are read from the loaded tables.
    const std::vector<std::string> expected = {
        " Launch Awake Begin......",          " VexoFrameWork Version:0.1.7",
        "LoadTable:<shop> start ...",         "LoadTable:<shop> end !!! cnt:" + std::to_string(RefShop::cacheMap.Size()),
        "LoadTable:<floor> start ...",        "LoadTable:<floor> end !!! cnt:" + std::to_string(RefFloor::cacheMap.Size()),
        "LoadTable:<melt> start ...",         "LoadTable:<melt> end !!! cnt:" + std::to_string(RefMelt::cacheMap.Size()),
        "LoadTable:<units> start ...",        "LoadTable:<units> end !!! cnt:" + std::to_string(RefUnits::cacheMap.Size()),
        "LoadTable:<order> start ...",        "LoadTable:<order> end !!! cnt:" + std::to_string(RefOrder::cacheMap.Size()),
        "LoadTable:<build> start ...",        "LoadTable:<build> end !!! cnt:" + std::to_string(RefBuild::cacheMap.Size()),
        "LoadTable:<floorlevel> start ...",
        "LoadTable:<floorlevel> end !!! cnt:" + std::to_string(RefFloorLevel::cacheMap.Size()),
        "LoadTable:<miner> start ...",        "LoadTable:<miner> end !!! cnt:" + std::to_string(RefMiner::cacheMap.Size()),
        "LoadTable:<floorinfo> start ...",
        "LoadTable:<floorinfo> end !!! cnt:" + std::to_string(RefFloorInfo::cacheMap.Size()),
    };
    std::vector<std::string> info = m_log.Texts(engine::LogLevel::Info);
    ASSERT_GE(info.size(), expected.size());
    // Start-up may log more after the tables; only the beginning is compared, so later lines don't
    // matter.
    info.resize(expected.size());
    EXPECT_EQ(info, expected);
    // The expected counts come from the same maps as the logged ones, so an empty table would
    // match with a count of 0. This rules that out for floorinfo.
    EXPECT_GT(RefFloorInfo::cacheMap.Size(), 0u);
}

namespace {

/// Counts the experience sent on the bus.
struct ExpListener {
    void AddEXP(const Payload& payload)
    {
        ++calls;
        // A missing or differently typed first value still counts as a call but adds nothing, so
        // calls and amount are checked separately.
        amount += PayloadReader::Read<float>(payload, 0, "test").value_or(0.0f);
    }
    int calls = 0;
    float amount = 0.0f;
};

} // namespace

class DebugKey : public StartUp, public ::testing::WithParamInterface<bool> {};

TEST_P(DebugKey, AddsFiveHundredOncePerPressOnlyWhenEnabled)
{
    const bool enabled = GetParam();
    DebugKeys::SetEnabled(enabled);
    MakeLaunch();
    Run(1);
    // Registered after start-up, so only experience sent from here on is counted.
    ExpListener listener;
    Send::RegisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(&listener, &ExpListener::AddEXP));

    Eng().GetInput().PressKey("A");
    Run(5); // the key stays held: only the frame it went down counts
    EXPECT_EQ(listener.calls, enabled ? 1 : 0);
    // One press held for five frames gives 500, not 2500.
    EXPECT_EQ(listener.amount, enabled ? 500.0f : 0.0f);

    // No release is sent in between: PressKey() by itself begins a new press.
    Eng().GetInput().PressKey("A");
    Run(1);
    EXPECT_EQ(listener.calls, enabled ? 2 : 0) << "a second press counts again";
}

// Names the two runs Enabled and Disabled in the test output instead of by index.
INSTANTIATE_TEST_SUITE_P(StartUp, DebugKey, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Enabled" : "Disabled"; });
