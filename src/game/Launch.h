#pragma once
// The start-up component: exactly one scene object carries it.
//
// Awake: process settings and the routine runner on the same object.
// Start: the whole start-up, synchronously: loading state, the reference tables, every
//        manager in a fixed order (the sound last, after those whose messages it
//        hears), then the battle state (the main screen opens), and last the analytics
//        facade hears that the game has started.
// Update: the managers' per-frame work in a fixed order, then the debug keys (A: +500
// experience; W: a level-0 weapon of the first built floor's type into the tray).
// Its creation hook is its own: it does not run the component singleton's duplicate check.

#include "core/Singleton.h"

class Launch : public SingletonMonoBehavior<Launch> {
public:
    static constexpr const char* TYPE_NAME = "Launch";

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SendDebugWeapon();
    void InitClient();
    void InitLogic();
    /// The camera frames the built floors between the top bar and the order panel, and
    /// keeps the whole factory in view from then on.
    void FrameFactory();
    /// The screen's safe area: the band between the top bar and the order panel, within a
    /// margin; the whole screen without the main screen.
    static void FitSafeArea();
};
