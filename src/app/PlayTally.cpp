#include "app/PlayTally.h"

#include "app/SaveGlance.h"
#include "core/BroadcastCallBack.h"
#include "core/SaveKeys.h"
#include "core/Send.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace {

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

PlayTally::PlayTally()
{
    Send::RegisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &PlayTally::PlayFX));
    for (size_t slot = 0; slot < SLOTS; ++slot) {
        m_orderKeys[slot] = SaveKeys::OrderSlot(static_cast<int>(slot));
        m_countKeys[slot] = SaveKeys::OrderSlotGetNum(static_cast<int>(slot));
        m_slotOrders[slot] = SaveGlance::String(m_orderKeys[slot]);
        m_slotCounts[slot] = SaveGlance::Int(m_countKeys[slot], 0);
    }
}

PlayTally::~PlayTally()
{
    Send::UnregisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &PlayTally::PlayFX));
}

void PlayTally::PlayFX(const Payload& objs)
{
    std::optional<std::string> kind = PayloadReader::Read<std::string>(objs, 0, "PlayFX");
    if (kind == "Coin") {
        ++m_coinEffects;
    } else if (kind == "EXP") {
        ++m_completed;
    }
}

long long PlayTally::WeaponsSold() const { return std::max(0LL, m_coinEffects - m_completed); }

void PlayTally::AfterFrame()
{
    for (size_t at = 0; at < SLOTS; ++at) {
        const int count = SaveGlance::Int(m_countKeys[at], 0);
        std::string order = SaveGlance::String(m_orderKeys[at]);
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
