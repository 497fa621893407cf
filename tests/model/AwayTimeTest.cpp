/*
 * Tests how AwayTime turns wall-clock gaps into seconds that pay. Start compares the clock with
 * the time in the save, while Frame compares it with the previous frame, and both cap the answer
 * at 7200 seconds. The fixture replaces the clock with m_now, so a test moves time by changing
 * that field and then calls Start or Frame. Start comes before the first Frame in each test that
 * uses both. The save and the log are read back to see what was stored and reported.
 */
#include "model/AwayTime.h"

#include "core/LocalSave.h"
#include "engine/WallClock.h"
#include "support/GameTest.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t NOW = 1'800'000'000;

/// The wall clock stands where the test puts it.
class AwayTimeTest : public GameTest {
protected:
    AwayTimeTest()
    {
        engine::WallClock::SetSource([this] { return m_now; });
    }
    // The source captures this fixture, so it must be taken out before the fixture dies; a later
    // clock reading would otherwise go through a dangling pointer.
    ~AwayTimeTest() override { engine::WallClock::SetSource(nullptr); }

    static std::string Stored() { return LocalSave::GetString(AwayTime::LAST_RUN_TIME, "(none)"); }
    static void StoreText(const std::string& text) { LocalSave::SetString(AwayTime::LAST_RUN_TIME, text); }

    /// Log lines that mention `text`.
    int Logged(std::string_view text) const
    {
        return static_cast<int>(std::count_if(m_log.Lines().begin(), m_log.Lines().end(), [text](const auto& line) {
            return line.text.find(text) != std::string::npos;
        }));
    }

    std::int64_t m_now = NOW;
    AwayTime m_away;
};

TEST_F(AwayTimeTest, AFirstStartPaysNothingAndStoresNow)
{
    EXPECT_EQ(m_away.Start(), 0);
    EXPECT_EQ(Stored(), std::to_string(NOW));
    EXPECT_EQ(Logged("LastRunTime"), 0) << "a first start is no fault";
}

TEST_F(AwayTimeTest, StartAnswersTheTimeSinceTheStoredTimeCappedAtTwoHours)
{
    struct Case {
        std::int64_t storedAgo;
        std::int64_t away;
    };
    // The cap begins just past 7200: 7201 seconds still answers 7200. The last case stores "0", a
    // very old but valid time, so it is capped and not rejected.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3600, 3600}, Case{7200, 7200}, Case{7201, 7200},
                   Case{30 * 24 * 3600, 7200}, Case{NOW, 7200}}) {
        StoreText(std::to_string(NOW - c.storedAgo));
        // A new AwayTime for each case leaves the save as the only thing carried into Start.
        AwayTime away;
        EXPECT_EQ(away.Start(), c.away) << "stored " << c.storedAgo << " s ago";
        EXPECT_EQ(Stored(), std::to_string(NOW));
    }
    EXPECT_EQ(Logged("LastRunTime"), 0);
}

TEST_F(AwayTimeTest, AStoredTimeThatCannotCountPaysNothingIsLoggedOnceAndBecomesNow)
{
    // One second in the future is already enough to be refused. The others are not whole,
    // non-negative seconds in range, and each must replace the stored text with the current time.
    for (const std::string& text : {std::to_string(NOW + 1), std::to_string(NOW + 86400), std::string("abc"),
                                   std::string(""), std::string("12.5"), std::string("-60"), std::string("1e300"),
                                   std::string("nan")}) {
        m_log.Clear();
        StoreText(text);
        AwayTime away;
        EXPECT_EQ(away.Start(), 0) << text;
        EXPECT_EQ(Logged("LastRunTime"), 1) << text;
        EXPECT_EQ(Stored(), std::to_string(NOW)) << text;
    }
}

TEST_F(AwayTimeTest, ResumedFramesCountOnlyAfterMoreThanSixtySecondsWithoutOne)
{
    m_away.Start();
    struct Case {
        std::int64_t gap;
        std::int64_t away;
    };
    // Gaps add up on one clock, and each Frame becomes the base of the next. The 59 and 60 second
    // gaps together make 119 seconds yet pay nothing, because neither alone exceeds 60.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{59, 0}, Case{60, 0}, Case{61, 61}, Case{3600, 3600},
                   Case{7201, 7200}, Case{10 * 3600, 7200}}) {
        m_now += c.gap;
        EXPECT_EQ(m_away.Frame(1.0f / 60.0f), c.away) << "gap " << c.gap;
    }
    m_now += 61;
    EXPECT_EQ(m_away.Frame(1.0f / 60.0f), 61);
    EXPECT_EQ(Stored(), std::to_string(m_now)) << "a return stores the time at once";
    EXPECT_EQ(m_away.Frame(1.0f / 60.0f), 0) << "the same return is paid once";
}

TEST_F(AwayTimeTest, AClockThatWentBackwardsPaysNothingIsLoggedOnceAndBecomesNow)
{
    m_away.Start();
    m_now -= 3600;
    EXPECT_EQ(m_away.Frame(1.0f / 60.0f), 0);
    EXPECT_EQ(Logged("wall clock went back"), 1);
    EXPECT_EQ(Stored(), std::to_string(m_now));
    m_now += 30;
    EXPECT_EQ(m_away.Frame(1.0f / 60.0f), 0) << "measured from the new time";
    // Had the base stayed at the time before the jump, this frame would still lie behind it.
    // Paying 61 and logging no second warning shows that the base moved back with the clock.
    m_now += 61;
    EXPECT_EQ(m_away.Frame(1.0f / 60.0f), 61);
    EXPECT_EQ(Logged("wall clock went back"), 1);
}

class AwayTimeFrames : public AwayTimeTest, public ::testing::WithParamInterface<float> {};

TEST_P(AwayTimeFrames, TheTimeIsStoredOnceAGameSecond)
{
    const float dt = GetParam();
    m_away.Start();
    // Adding 0.5 rounds to the nearest whole number, since the float quotient may fall just below
    // 60 or 30 and the cast alone would drop a frame.
    const int framesPerSecond = static_cast<int>(1.0f / dt + 0.5f);
    int writes = 0;
    // Three game seconds and four spare frames, 184 at 1/60, leave room for float sums that reach
    // a second slightly late without reaching a fourth one.
    for (int frame = 1; frame <= 3 * framesPerSecond + 4; ++frame) {
        const std::string before = Stored();
        // The clock moves a full second every frame so that each write changes the stored text and
        // can be counted. One second is also far below the gap that counts as a return.
        ++m_now;
        m_away.Frame(dt);
        writes += Stored() != before ? 1 : 0;
        if (frame == framesPerSecond - 2) {
            EXPECT_EQ(writes, 0) << "not before a game second";
        }
    }
    EXPECT_EQ(writes, 3);
    const std::string latest = std::to_string(m_now);
    // The clock moves on without a frame, so StoreNow must write the time the last Frame saw and
    // not read the clock again.
    m_now += 5;
    m_away.StoreNow();
    EXPECT_EQ(Stored(), latest) << "StoreNow writes the latest frame's time";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AwayTimeFrames, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
