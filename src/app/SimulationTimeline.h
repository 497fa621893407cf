#pragma once
// The timeline of a simulated run: one CSV row per game minute with the coins, the player
// level, every building's level and the running counts of completed orders, sold and
// delivered weapons (PlayTally's, counted from the timeline's start).
//
// Levels and coins are read from the save.

#include "app/PlayTally.h"

#include <ostream>

class SimulationTimeline {
public:
    /// Writes the header row at once; `out` must outlive the timeline.
    explicit SimulationTimeline(std::ostream& out);

    /// After each frame: counts deliveries and writes the rows of the minutes that have passed.
    void AfterFrame(double gameTime);
    /// Running counts, as the next row would show them.
    long long WeaponsSold() const { return m_tally.WeaponsSold(); }
    long long WeaponsDelivered() const { return m_tally.WeaponsDelivered(); }

private:
    void WriteRow(long long minute);

    std::ostream& m_out;
    PlayTally m_tally;
    long long m_nextMinute = 1;
};
