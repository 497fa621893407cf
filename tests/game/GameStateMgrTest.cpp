/*
 * Checks that SwitchState() moves the old state into preState and the new one into curState,
 * whatever value it is given. A repeated or undefined state adds a log line but doesn't stop the
 * switch.
 */
#include "game/GameStateMgr.h"

#include "support/GameTest.h"


namespace {

constexpr const char* SAME_STATE = "The Same State, Please Check Code";

} // namespace

class GameStates : public GameTest {
protected:
    GameStateMgr& Mgr() { return GameStateMgr::Instance(); }
};

TEST_F(GameStates, StartsWithNoStateAndRemembersThePreviousOne)
{
    EXPECT_EQ(Mgr().curState, GameState::None);
    EXPECT_EQ(Mgr().preState, GameState::None);
    Mgr().SwitchState(GameState::Loading);
    Mgr().SwitchState(GameState::Battle);
    EXPECT_EQ(Mgr().curState, GameState::Battle);
    EXPECT_EQ(Mgr().preState, GameState::Loading);
    EXPECT_FALSE(m_log.Contains(SAME_STATE));
}

TEST_F(GameStates, SwitchingToTheCurrentStateLogsAndStillSwitches)
{
    Mgr().SwitchState(GameState::Battle);
    Mgr().SwitchState(GameState::Battle);
    EXPECT_EQ(m_log.Count(SAME_STATE), 1);
    EXPECT_EQ(Mgr().curState, GameState::Battle);
    // The second switch copies Battle over the None that the first one had left here.
    EXPECT_EQ(Mgr().preState, GameState::Battle);
}

TEST_F(GameStates, UndefinedStateValueIsLoggedWithItsNumberAndKept)
{
    Mgr().SwitchState(GameState::Loading);
    // 7 matches no enumerator, so the log can show only its number.
    Mgr().SwitchState(static_cast<GameState>(7));
    EXPECT_EQ(m_log.Count("Undefined:7"), 1);
    EXPECT_FALSE(m_log.Contains(SAME_STATE));
    EXPECT_EQ(static_cast<int>(Mgr().curState), 7);
    EXPECT_EQ(Mgr().preState, GameState::Loading);
}
