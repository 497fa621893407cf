#pragma once
// The time the player was away: the wall-clock time the game last ran, kept in the save
// under "LastRunTime" (whole seconds since 1970, as text), and the absences found from it.
//
// Start (once, at start-up) answers the time since the stored time. Frame (every frame)
// answers the wall time since the previous frame once it exceeds RESUME_GAP_SECONDS (a
// hidden page or a suspended machine drew no frame meanwhile). Both answers are capped at
// MAX_AWAY_SECONDS. A stored time that cannot be read or lies in the future, and a clock
// that went backwards, pay nothing: each is logged once and the stored time becomes now.
// The time is stored at start, once a game second (StoreNow, kept apart so the write can
// join the other once-a-second writes) and at exit (StoreNow again).

#include "core/SaveKeys.h"

#include <cstdint>

class AwayTime {
public:
    static constexpr const char* LAST_RUN_TIME = SaveKeys::LAST_RUN_TIME;
    /// Wall time without a frame after which resumed frames count as a return.
    static constexpr std::int64_t RESUME_GAP_SECONDS = 60;
    /// The longest absence paid for (a balance setting, see assets/refdata/README.md).
    static constexpr std::int64_t MAX_AWAY_SECONDS = 2 * 60 * 60;
    /// Game time between two writes of the last-run time.
    static constexpr float STORE_INTERVAL = 1.0f;

    /// Seconds away since the stored time (0 on a first start); stores now.
    std::int64_t Start();
    /// Seconds away when this frame ends an absence of more than RESUME_GAP_SECONDS, else 0.
    std::int64_t Frame(float gameDelta);
    /// Writes the wall time of the latest frame as the last-run time.
    void StoreNow();

private:
    static std::int64_t Capped(std::int64_t seconds);

    std::int64_t m_lastSeen = 0;
    float m_sinceStored = 0.0f;
};
