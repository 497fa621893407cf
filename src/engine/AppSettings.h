#pragma once
// Process settings the game asks of the platform; the window front end applies them.

namespace engine {

class AppSettings {
public:
    static bool VSync() { return s_vsync; }
    static void SetVSync(bool enabled) { s_vsync = enabled; }
    /// Whether the screen may dim or sleep while the game runs.
    static bool ScreenSleepAllowed() { return s_screenSleepAllowed; }
    static void SetScreenSleepAllowed(bool allowed) { s_screenSleepAllowed = allowed; }
    /// Back to the platform's defaults (vertical sync on, sleep allowed); Engine::Reset calls it.
    static void Reset()
    {
        s_vsync = true;
        s_screenSleepAllowed = true;
    }

private:
    static inline bool s_vsync = true;
    static inline bool s_screenSleepAllowed = true;
};

} // namespace engine
