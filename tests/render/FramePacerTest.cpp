#include "render/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using render::FramePacer;
using Clock = FramePacer::Clock;
using Seconds = std::chrono::duration<double>;

Clock::duration Of(double seconds) { return std::chrono::duration_cast<Clock::duration>(Seconds(seconds)); }

struct DisplayCase {
    const char* name;
    int cap;
    double displayHz;
    /// Alternately early and late by this much, as a browser's animation frames are.
    double jitter;
    int expectedTicks;
};

// One second of display call backs; the pacer decides which of them tick the game.
int TicksInOneSecond(const DisplayCase& display, double& longestGap)
{
    FramePacer pacer;
    pacer.SetFrameRate(display.cap);
    const Clock::time_point start{};
    const int callbacks = static_cast<int>(display.displayHz);
    int ticks = 0;
    longestGap = 0.0;
    for (int i = 1; i <= callbacks; ++i) {
        const double offset = (i % 2 == 0 ? 1.0 : -1.0) * display.jitter;
        const Clock::time_point now = start + Of(i / display.displayHz + offset);
        if (pacer.Due(now)) {
            const double gap = pacer.Advance(now);
            if (ticks > 0 && gap > longestGap) {
                longestGap = gap;
            }
            ++ticks;
        }
    }
    return ticks;
}

class FramePacerDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(FramePacerDisplayTest, TicksAtTheCapOrTheDisplayRateWhicheverIsLower)
{
    const DisplayCase& display = GetParam();
    double longestGap = 0.0;
    const int ticks = TicksInOneSecond(display, longestGap);
    EXPECT_NEAR(ticks, display.expectedTicks, 1) << display.name;
    // No tick waits much longer than the slower of the two periods.
    const double slowerPeriod = 1.0 / std::min<double>(display.cap, display.displayHz);
    EXPECT_LT(longestGap, slowerPeriod * 2.1) << display.name;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacerDisplayTest,
    testing::Values(DisplayCase{"60 Hz display, cap 60, jitter 1 ms", 60, 60.0, 0.001, 60},
                    DisplayCase{"60 Hz display, cap 60, steady", 60, 60.0, 0.0, 60},
                    DisplayCase{"120 Hz display, cap 60", 60, 120.0, 0.0005, 60},
                    DisplayCase{"144 Hz display, cap 60", 60, 144.0, 0.0, 60},
                    DisplayCase{"30 Hz display, cap 60", 60, 30.0, 0.001, 30},
                    DisplayCase{"60 Hz display, cap 30", 30, 60.0, 0.001, 30},
                    DisplayCase{"60 Hz display, no cap", 0, 60.0, 0.001, 60}));

TEST(FramePacerTest, AStallStartsANewScheduleInsteadOfRushing)
{
    FramePacer pacer;
    pacer.SetFrameRate(60);
    const Clock::time_point start{};
    ASSERT_TRUE(pacer.Due(start));
    pacer.Advance(start);
    // Half a second without call backs (a background tab): one tick, then the normal pace.
    const Clock::time_point late = start + Of(0.5);
    ASSERT_TRUE(pacer.Due(late));
    EXPECT_NEAR(pacer.Advance(late), 0.5, 1e-6);
    EXPECT_FALSE(pacer.Due(late + Of(0.004)));
    EXPECT_TRUE(pacer.Due(late + Of(1.0 / 60.0)));
}

} // namespace
