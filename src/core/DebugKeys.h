#pragma once
// Whether the debug keys (key A: +500 experience) are live. The program sets it from
// --debug-keys before start-up; Launch reads it every frame. Off unless asked for.

class DebugKeys {
public:
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool enabled) { s_enabled = enabled; }

private:
    static inline bool s_enabled = false;
};
