#pragma once
// Caps the frame rate by sleeping until the next frame is due, so the loop never spins.
// A frame that ran late starts a new schedule instead of rushing to catch up.
// A loop that the display calls back (the browser's animation frames) cannot sleep: it asks
// Due() on each call back and skips the tick until it is, then calls Advance().

#include <chrono>

namespace render {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// `fps` <= 0 means no cap.
    void SetFrameRate(int fps);
    /// Sleeps until the next frame is due; returns seconds since the previous call.
    double Wait();

    /// Without sleeping: whether the next frame may run at `now`. A call back that comes up to
    /// a quarter period early counts as due, so a display at the capped rate is not halved by
    /// its jitter.
    bool Due(Clock::time_point now) const;
    /// Without sleeping: starts the next frame period at `now` (on schedule when less than one
    /// period late, afresh otherwise); returns seconds since the previous call.
    double Advance(Clock::time_point now);

private:
    Clock::duration m_period{0};
    Clock::time_point m_next{};
    Clock::time_point m_last{};
    bool m_started = false;
};

} // namespace render
