#include "app/SimulationTimeline.h"

#include "core/BroadcastCallBack.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "refdata/RefFloorType.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>
#include <variant>

namespace {

constexpr double MINUTE = 60.0;

std::optional<engine::PreferenceValue> Stored(std::string_view key)
{
    std::optional<engine::PreferenceEntry> entry = engine::Engine::Instance().Preferences().Find(key);
    return entry && !entry->Bad() ? std::optional(entry->value) : std::nullopt;
}

int StoredInt(std::string_view key, int fallback)
{
    std::optional<engine::PreferenceValue> value = Stored(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

std::string StoredString(std::string_view key)
{
    std::optional<engine::PreferenceValue> value = Stored(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

/// The quantity of a stored order "id,quantity,experience,coins", or 0.
int OrderQuantity(std::string_view order)
{
    const size_t comma = order.find(',');
    if (comma == std::string_view::npos) {
        return 0;
    }
    const std::string_view rest = order.substr(comma + 1);
    int quantity = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), quantity);
    return quantity;
}

} // namespace

SimulationTimeline::SimulationTimeline(std::ostream& out) : m_out(out)
{
    Send::RegisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &SimulationTimeline::PlayFX));
    m_out << "minute,coins,level";
    for (const RefFloorType& floor : RefFloorType::All()) {
        m_out << ",floor_" << floor.name;
    }
    m_out << ",mine,miners,minecar,furnace,orders_completed,weapons_sold,weapons_delivered\n";
    for (int slot = 0; slot < SLOTS; ++slot) {
        m_slotOrders[static_cast<size_t>(slot)] = StoredString(SaveKeys::OrderSlot(slot));
        m_slotCounts[static_cast<size_t>(slot)] = StoredInt(SaveKeys::OrderSlotGetNum(slot), 0);
    }
}

SimulationTimeline::~SimulationTimeline()
{
    Send::UnregisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &SimulationTimeline::PlayFX));
}

void SimulationTimeline::PlayFX(const Payload& objs)
{
    std::optional<std::string> kind = PayloadReader::Read<std::string>(objs, 0, "PlayFX");
    if (kind == "Coin") {
        ++m_coinEffects;
    } else if (kind == "EXP") {
        ++m_completed;
    }
}

void SimulationTimeline::AfterFrame(double gameTime)
{
    CountDeliveries();
    while (gameTime >= static_cast<double>(m_nextMinute) * MINUTE - 1e-6) {
        WriteRow(m_nextMinute++);
    }
}

long long SimulationTimeline::WeaponsSold() const { return std::max(0LL, m_coinEffects - m_completed); }

void SimulationTimeline::CountDeliveries()
{
    for (int slot = 0; slot < SLOTS; ++slot) {
        const size_t at = static_cast<size_t>(slot);
        const int count = StoredInt(SaveKeys::OrderSlotGetNum(slot), 0);
        std::string order = StoredString(SaveKeys::OrderSlot(slot));
        if (!m_slotOrders[at].empty() && order != m_slotOrders[at]) {
            // The order completed: its last weapons arrived in the frame it was cleared.
            m_delivered += std::max(0, OrderQuantity(m_slotOrders[at]) - m_slotCounts[at]) + count;
        } else {
            m_delivered += std::max(0, count - m_slotCounts[at]);
        }
        m_slotCounts[at] = count;
        m_slotOrders[at] = std::move(order);
    }
}

void SimulationTimeline::WriteRow(long long minute)
{
    std::string coins = StoredString(SaveKeys::COIN);
    m_out << minute << ',' << (coins.empty() ? "0" : coins) << ',' << StoredInt(SaveKeys::LEVEL, 1);
    for (const RefFloorType& floor : RefFloorType::All()) {
        m_out << ',' << StoredInt(SaveKeys::Floor(floor.name), 0);
    }
    m_out << ',' << StoredInt(SaveKeys::MINE, 1) << ',' << StoredInt(SaveKeys::MINER_LEVEL, 1) << ','
          << StoredInt(SaveKeys::MINECAR, 1) << ',' << StoredInt(SaveKeys::MELTING_LEVEL, 1) << ',' << m_completed << ',' << WeaponsSold()
          << ',' << m_delivered << '\n';
}
