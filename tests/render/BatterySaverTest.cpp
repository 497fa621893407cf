/*
 * Feeds made-up clock times to a BatterySaver and checks the frame rate it answers: the cap while
 * input is recent, a lower rate once ten seconds pass without any. The time is an argument of each
 * call, so nothing sleeps. NoteInput restarts the idle count, and the switch in the preference
 * store handed to FrameRate can keep the cap. The last test closes the loop with a FramePacer,
 * whose ticks ask for the rate that spaces the next ticks.
 */
#include "render/BatterySaver.h"
#include "render/FramePacer.h"

#include "engine/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using render::BatterySaver;
using Clock = BatterySaver::Clock;

Clock::duration Of(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct SaverCase {
    const char* name;
    int cap;
    float frameTime;
    int idleRate;
};

class BatterySaverRateTest : public testing::TestWithParam<SaverCase> {};

TEST_P(BatterySaverRateTest, SlowsTenSecondsAfterTheLastInputAndTheNextInputRestoresTheCap)
{
    const SaverCase& c = GetParam();
    BatterySaver saver;
    saver.SetCap(c.cap);
    engine::MemoryPreferenceStore preferences;
    const Clock::time_point start{};
    // Frame by frame for 40 s; the player taps once, at 15 s.
    const int frames = static_cast<int>(40.0f / c.frameTime);
    const int tapFrame = static_cast<int>(15.0f / c.frameTime);
    for (int frame = 0; frame <= frames; ++frame) {
        const double seconds = frame * static_cast<double>(c.frameTime);
        const Clock::time_point now = start + Of(seconds);
        if (frame == tapFrame) {
            saver.NoteInput(now);
        }
        // Counted from the tap frame's own time, not from 15 s, since the cast to int can land on
        // the frame before. Until the tap the count runs from frame 0, with no input noted at all.
        const double sinceInput = frame >= tapFrame ? seconds - tapFrame * static_cast<double>(c.frameTime) : seconds;
        // With cap 60 this expects 60 up to 10 s, 30 up to the tap at 15 s, 60 again up to 25 s
        // and 30 for the rest.
        const int expected = sinceInput >= 10.0 + 1e-9 ? c.idleRate : c.cap;
        if (sinceInput > 9.99 && sinceInput < 10.01) {
            continue; // the frame that crosses the threshold may fall either side of it
        }
        ASSERT_EQ(saver.FrameRate(now, &preferences), expected) << seconds << " s";
    }
}

// The idle rate is the lower of 30 and the cap, so cap 20 stays at 20. Cap 0 means no cap and must
// not win that comparison: it idles at 30. gtest takes only letters, digits and underscores in the
// names.
INSTANTIATE_TEST_SUITE_P(Caps, BatterySaverRateTest,
                         testing::Values(SaverCase{"cap60_frames60", 60, 1.0f / 60.0f, 30},
                                         SaverCase{"cap60_frames30", 60, 1.0f / 30.0f, 30},
                                         SaverCase{"cap144", 144, 1.0f / 60.0f, 30},
                                         SaverCase{"cap20_is_never_raised", 20, 1.0f / 30.0f, 20},
                                         SaverCase{"no_cap", 0, 1.0f / 60.0f, 30}),
                         [](const testing::TestParamInfo<SaverCase>& c) { return std::string(c.param.name); });

TEST(BatterySaverSwitch, TheStoredSwitchTurnsItOffAndIsReadWhenTheWindowGoesIdle)
{
    struct SwitchCase {
        const char* name;
        std::optional<engine::PreferenceValue> stored;
        int idleRate;
    };
    const SwitchCase cases[] = {
        {"no row: on", std::nullopt, 30},
        {"1: on", engine::PreferenceValue{1}, 30},
        {"0: off", engine::PreferenceValue{0}, 60},
        {"a text, not an int: on", engine::PreferenceValue{std::string("0")}, 30},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryPreferenceStore preferences;
        if (c.stored) {
            preferences.Set(BatterySaver::PREFERENCE_KEY, *c.stored);
        }
        // A new saver for each case, since one that has gone idle keeps the switch it read for the
        // rest of that spell.
        BatterySaver saver;
        saver.SetCap(60);
        const Clock::time_point start{};
        EXPECT_EQ(saver.FrameRate(start, &preferences), 60);
        EXPECT_EQ(saver.FrameRate(start + Of(10.5), &preferences), c.idleRate);
    }

    // Switched off from the settings window: that takes a tap, and the next idle spell reads it.
    engine::MemoryPreferenceStore preferences;
    BatterySaver saver;
    saver.SetCap(60);
    const Clock::time_point start{};
    saver.FrameRate(start, &preferences);
    ASSERT_EQ(saver.FrameRate(start + Of(11.0), &preferences), 30);
    saver.NoteInput(start + Of(12.0));
    preferences.Set(BatterySaver::PREFERENCE_KEY, 0);
    EXPECT_EQ(saver.FrameRate(start + Of(12.0), &preferences), 60);
    EXPECT_EQ(saver.FrameRate(start + Of(30.0), &preferences), 60);
    // Without a store a saver that has read nothing idles at 30, as the loop test below expects.
    // So 60 here has to be the answer kept from the call before.
    EXPECT_EQ(saver.FrameRate(start + Of(30.0), nullptr), 60) << "read once per idle spell";
}

// A window loop that the display calls back 60 times a second, its pacer set to the
// saver's rate each frame: once idle it ticks half as often, and the frame times it hands
// the game still add up to the real time, so the game earns as much per real minute.
TEST(BatterySaverLoop, IdleWindowTicksAtThirtyAndItsGameTimeKeepsToRealTime)
{
    struct Spell {
        double from;
        double to;
        int ticks = 0;
        double gameSeconds = 0.0;
    };
    Spell busy{0.0, 10.0};
    // Starts half a second after the ten-second threshold, so the change of rate falls in neither
    // spell. Fifty seconds at 30 a second make the 1500 ticks expected below.
    Spell idle{10.5, 60.5};
    BatterySaver saver;
    saver.SetCap(60);
    render::FramePacer pacer;
    int rate = 60;
    pacer.SetFrameRate(rate);
    const Clock::time_point start{};
    for (int callback = 0; callback <= 61 * 60; ++callback) {
        const double seconds = callback / 60.0;
        const Clock::time_point now = start + Of(seconds);
        if (!pacer.Due(now)) {
            continue;
        }
        // Covers the time since the last tick, skipped callbacks included: at 30 a second every
        // other callback is skipped and the delta is about 1/30 s instead of 1/60 s.
        const double delta = pacer.Advance(now);
        for (Spell* spell : {&busy, &idle}) {
            if (seconds > spell->from && seconds <= spell->to) {
                ++spell->ticks;
                spell->gameSeconds += delta;
            }
        }
        const int wanted = saver.FrameRate(now, nullptr);
        if (wanted != rate) {
            pacer.SetFrameRate(wanted);
            rate = wanted;
        }
    }
    EXPECT_NEAR(busy.ticks, 600, 2);
    EXPECT_NEAR(idle.ticks, 1500, 2);
    EXPECT_NEAR(busy.gameSeconds, 10.0, 0.05);
    EXPECT_NEAR(idle.gameSeconds, 50.0, 0.05);
}

} // namespace
