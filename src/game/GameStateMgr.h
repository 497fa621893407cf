#pragma once
// Holds the current game state. Every switch closes the windows of all state groups and
// opens the window that belongs to the new state (Loading: the loading window; Battle:
// the main screen). Only start-up switches: None -> Loading -> Battle.

#include "core/GameTypes.h"
#include "core/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);

    GameState curState = GameState::None;
    GameState preState = GameState::None;

private:
    void OpenStateWindow(GameState state);
};
