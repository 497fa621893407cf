/*
 * Records the old and new state, then closes the window groups and opens the new state's window.
 * Closing comes first so that the loop cannot close the window just opened.
 */
#include "game/GameStateMgr.h"

#include "engine/Log.h"
#include "ui/BattleWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/WindowMgr.h"

void GameStateMgr::SwitchState(GameState state)
{
    if (state == curState) {
        engine::Log::Error("The Same State, Please Check Code");
    }
    preState = curState;
    curState = state;
    for (int group = 0; group < GAME_STATE_COUNT; ++group) {
        WindowMgr::Instance().CloseGroupWindow(group);
    }
    OpenStateWindow(state);
}

void GameStateMgr::OpenStateWindow(GameState state)
{
    switch (state) {
    case GameState::Loading:
        WindowMgr::Instance().OpenWindow<LoadingWindow>();
        return;
    case GameState::Battle:
        WindowMgr::Instance().OpenWindow<BattleWindow>();
        return;
    case GameState::None:
    case GameState::Main:
    case GameState::GameOver:
        return;
    }
    // Every named state returns inside the switch, so only a value outside the enumeration gets
    // here.
    engine::Log::Error("Undefined:" + std::to_string(static_cast<int>(state)));
}
