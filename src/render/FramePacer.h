#pragma once
// Caps the frame rate by sleeping until the next frame is due, so the loop never spins.
// A frame that ran late starts a new schedule instead of rushing to catch up.

#include <chrono>

namespace render {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// `fps` <= 0 means no cap.
    void SetFrameRate(int fps);
    /// Sleeps until the next frame is due; returns seconds since the previous call.
    double Wait();

private:
    Clock::duration m_period{0};
    Clock::time_point m_next{};
    Clock::time_point m_last{};
    bool m_started = false;
};

} // namespace render
