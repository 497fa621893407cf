#pragma once
// Lowers the frame rate of a window nobody touches: IDLE_AFTER without input and the
// window draws at IDLE_FRAME_RATE (or at the cap where that is lower); the next input
// brings the cap back. The game's time follows each frame's real time, so it runs as
// before, in fewer and longer frames. The preference "BatterySaver" turns it off (int 0;
// 1 or no row: on). It is read each time the window goes idle: the settings window can
// change it only through input, which ends the idle spell.

#include <chrono>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace render {

class BatterySaver {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration IDLE_AFTER = std::chrono::seconds(10);
    static constexpr int IDLE_FRAME_RATE = 30;
    static constexpr std::string_view PREFERENCE_KEY = "BatterySaver";

    /// The frame-rate cap (<= 0: none) kept while the player is about.
    void SetCap(int fps) { m_cap = fps; }
    /// The player pressed, moved, scrolled, touched or typed at `now`.
    void NoteInput(Clock::time_point now);
    /// The frame rate (<= 0: none) to keep from `now` on; the idle time counts from the
    /// first call or the last input. `preferences` (null: none) holds the switch.
    int FrameRate(Clock::time_point now, const engine::PreferenceStore* preferences);

private:
    static bool SwitchedOn(const engine::PreferenceStore* preferences);

    int m_cap = 0;
    bool m_started = false;
    Clock::time_point m_lastInput{};
    bool m_idle = false;
    /// Whether the switch was on when the window last went idle.
    bool m_saving = false;
};

} // namespace render
