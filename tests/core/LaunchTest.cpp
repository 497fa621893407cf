/*
 * Checks the two stages of start-up on an object carrying the Launch component. Adding the
 * component does the awake work at once: banner, process settings and coroutine runner. The first
 * frame then runs the start hook, which takes the game state through Loading to Battle.
 */
#include "core/Launch.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "engine/AppSettings.h"
#include "engine/GameObject.h"

#include "support/GameTest.h"

#include <string>
#include <vector>

class StartUp : public GameTest {
protected:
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
    // Guards the two index reads below, which also fix the order of the banner lines.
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
    // A single frame is enough, so preState is the only trace of Loading left to check.
    Run(1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_FALSE(m_log.Contains("The Same State, Please Check Code"));
    Run(3);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle) << "the start hook runs once";
}
