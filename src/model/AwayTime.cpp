/*
 * Measures absences as differences between wall-clock readings and keeps the latest reading in the
 * save. Start compares the clock with the stored text, Frame with the previous frame. Start must
 * run first: until then m_lastSeen is 0, and a first Frame would take the whole clock value for an
 * absence.
 */
#include "model/AwayTime.h"

#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

/// The stored whole seconds, or nothing for a text that is not a whole, non-negative number.
std::optional<std::int64_t> ReadSeconds(const std::string& text)
{
    std::optional<double> number = NumberText::ParseDouble(text);
    // Below 2^53 every whole second is exact in a double.
    constexpr double LARGEST_EXACT = 9007199254740992.0;
    // The range is checked before the cast, because converting a double that does not fit the
    // integer type is undefined. The floor test turns away a text such as "12.5".
    if (!number || !std::isfinite(*number) || *number < 0.0 || *number > LARGEST_EXACT ||
        std::floor(*number) != *number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*number);
}

} // namespace

std::int64_t AwayTime::Start()
{
    m_lastSeen = engine::WallClock::Now();
    m_sinceStored = 0.0f;
    std::int64_t away = 0;
    if (LocalSave::HasKey(LAST_RUN_TIME)) {
        const std::string text = LocalSave::GetString(LAST_RUN_TIME, "");
        const std::optional<std::int64_t> stored = ReadSeconds(text);
        if (!stored) {
            engine::Log::Warning("Stored " + std::string(LAST_RUN_TIME) + " \"" + text +
                                 "\" is not a time; nothing is paid for the time away");
        } else if (*stored > m_lastSeen) {
            engine::Log::Warning("Stored " + std::string(LAST_RUN_TIME) + " lies " +
                                 std::to_string(*stored - m_lastSeen) +
                                 " s in the future; nothing is paid for the time away");
        } else {
            away = Capped(m_lastSeen - *stored);
        }
    }
    // Stored only after the comparison, which needs the old time; this also replaces a text that
    // was just rejected.
    StoreNow();
    return away;
}

std::int64_t AwayTime::Frame(float gameDelta)
{
    const std::int64_t now = engine::WallClock::Now();
    const std::int64_t gap = now - m_lastSeen;
    // Moved on before any return, so no gap is counted twice.
    m_lastSeen = now;
    if (gap < 0) {
        engine::Log::Warning("The wall clock went back " + std::to_string(-gap) +
                             " s; nothing is paid for the time away");
        StoreNow();
        return 0;
    }
    // A gap of exactly 60 s is still an ordinary frame; 61 s answers 61, and three hours (10800 s)
    // answer 7200.
    if (gap > RESUME_GAP_SECONDS) {
        StoreNow();
        return Capped(gap);
    }
    m_sinceStored += gameDelta;
    if (m_sinceStored >= STORE_INTERVAL) {
        StoreNow();
    }
    return 0;
}

void AwayTime::StoreNow()
{
    m_sinceStored = 0.0f;
    // Writes the reading of the latest Start or Frame, without asking the clock again.
    LocalSave::SetString(LAST_RUN_TIME, std::to_string(m_lastSeen));
}

std::int64_t AwayTime::Capped(std::int64_t seconds) { return std::min(seconds, MAX_AWAY_SECONDS); }
