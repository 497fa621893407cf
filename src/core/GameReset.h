#pragma once
// The one reset point of the game. Every singleton, static record map and cached window
// registers how to tear itself down when it is first created; ResetAll() stops the
// routines and tweens, runs those tear-downs in reverse order of registration, switches
// the debug keys off, and then replaces the engine with a fresh one. Tests call it to get a fresh game in one process.

#include <functional>

class GameReset {
public:
    static void Register(std::function<void()> tearDown);
    static void ResetAll();
};
