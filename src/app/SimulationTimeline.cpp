/*
 * Writes a simulated run as CSV: the constructor writes the header, and AfterFrame updates the
 * tally and adds a row for each game minute reached. WriteRow reads the save through SaveGlance,
 * so a missing key shows its fallback. Its fields must keep the order of the header.
 */
#include "app/SimulationTimeline.h"

#include "app/SaveGlance.h"
#include "core/SaveKeys.h"
#include "refdata/RefFloorType.h"

#include <string>

namespace {

constexpr double MINUTE = 60.0;

} // namespace

SimulationTimeline::SimulationTimeline(std::ostream& out) : m_out(out)
{
    m_out << "minute,coins,level";
    for (const RefFloorType& floor : RefFloorType::All()) {
        m_out << ",floor_" << floor.name;
    }
    m_out << ",mine,miners,minecar,furnace,orders_completed,weapons_sold,weapons_delivered\n";
}

void SimulationTimeline::AfterFrame(double gameTime)
{
    // Tallied first, so that the rows written below include this frame.
    m_tally.AfterFrame();
    // A frame that crosses several minutes writes a row for each, all with the present state. The
    // 1e-6 lets 59.9999995 count as minute 1 despite rounding.
    while (gameTime >= static_cast<double>(m_nextMinute) * MINUTE - 1e-6) {
        WriteRow(m_nextMinute++);
    }
}

void SimulationTimeline::WriteRow(long long minute)
{
    // The coin total is stored as text and copied unchanged.
    const std::string coins = SaveGlance::String(SaveKeys::COIN);
    m_out << minute << ',' << (coins.empty() ? "0" : coins) << ',' << SaveGlance::Int(SaveKeys::LEVEL, 1);
    for (const RefFloorType& floor : RefFloorType::All()) {
        m_out << ',' << SaveGlance::Int(SaveKeys::Floor(floor.name), 0);
    }
    m_out << ',' << SaveGlance::Int(SaveKeys::MINE, 1) << ',' << SaveGlance::Int(SaveKeys::MINER_LEVEL, 1) << ','
          << SaveGlance::Int(SaveKeys::MINECAR, 1) << ',' << SaveGlance::Int(SaveKeys::MELTING_LEVEL, 1) << ','
          << m_tally.OrdersCompleted() << ',' << WeaponsSold() << ',' << m_tally.WeaponsDelivered() << '\n';
}
