#pragma once
// The timeline of a simulated run: one CSV row per game minute with the coins, the player
// level, every building's level and the running counts of completed orders, sold and
// delivered weapons.
//
// Levels and coins are read from the save; delivered weapons from the slots' stored
// delivered counts (when a slot's order completes, what it still lacked in the frame it
// was cleared counts as delivered, so an order a floor upgrade completes counts whole); completed orders and sold weapons from the effects the screen
// plays: every completion plays one experience effect and, a moment later, one coin
// effect, and every sold weapon plays a coin effect.

#include "core/Payload.h"

#include <array>
#include <ostream>
#include <string>

class SimulationTimeline {
public:
    /// Writes the header row at once; `out` must outlive the timeline.
    explicit SimulationTimeline(std::ostream& out);
    ~SimulationTimeline();
    SimulationTimeline(const SimulationTimeline&) = delete;
    SimulationTimeline& operator=(const SimulationTimeline&) = delete;

    /// After each frame: counts deliveries and writes the rows of the minutes that have passed.
    void AfterFrame(double gameTime);
    /// Running counts, as the next row would show them.
    long long WeaponsSold() const;
    long long WeaponsDelivered() const { return m_delivered; }

private:
    static constexpr int SLOTS = 5;

    void PlayFX(const Payload& objs);
    void CountDeliveries();
    void WriteRow(long long minute);

    std::ostream& m_out;
    long long m_nextMinute = 1;
    long long m_coinEffects = 0;
    long long m_completed = 0;
    long long m_delivered = 0;
    std::array<int, SLOTS> m_slotCounts{};
    std::array<std::string, SLOTS> m_slotOrders{};
};
