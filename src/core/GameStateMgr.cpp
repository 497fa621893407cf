/*
 * Records a state switch and logs an error for a value that is not one of the five named states.
 * The old state has to reach preState before curState is overwritten.
 */
#include "core/GameStateMgr.h"

#include "engine/Log.h"

void GameStateMgr::SwitchState(GameState state)
{
    if (state == curState) {
        engine::Log::Error("The Same State, Please Check Code");
    }
    preState = curState;
    curState = state;
    OpenStateWindow(state);
}

void GameStateMgr::OpenStateWindow(GameState state)
{
    switch (state) {
    case GameState::None:
    case GameState::Loading:
    case GameState::Main:
    case GameState::Battle:
    case GameState::GameOver:
        return;
    }
    engine::Log::Error("Undefined:" + std::to_string(static_cast<int>(state)));
}
