/*
 * Counts from two sources: effect messages raise their counters as they arrive, while AfterFrame()
 * compares each order slot with what it remembered from the previous call and adds the difference.
 * Skipping frames would lose orders that came and went in between.
 */
#include "app/PlayTally.h"

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "model/OrderBook.h"

#include <algorithm>
#include <string>

PlayTally::PlayTally()
{
    Send::RegisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &PlayTally::PlayFX));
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

// Each completion also plays a coin effect, so 7 coin effects with 2 completions mean 5 sales. The
// floor of 0 covers the moment when a completion is counted but its coin effect is still to come.
long long PlayTally::WeaponsSold() const { return std::max(0LL, m_coinEffects - m_completed); }

void PlayTally::AfterFrame()
{
    // The book's slot of each index (the first one, as OrderBook::Slot finds it), in one walk.
    std::array<const OrderSlot*, SLOTS> slots{};
    if (OrderBook::HasInstance()) {
        for (const OrderSlot& slot : OrderBook::Instance().Slots()) {
            if (slot.index >= 0 && slot.index < SLOTS && slots[static_cast<size_t>(slot.index)] == nullptr) {
                slots[static_cast<size_t>(slot.index)] = &slot;
            }
        }
    }
    for (int at = 0; at < SLOTS; ++at) {
        SlotSeen& seen = m_seen[static_cast<size_t>(at)];
        const OrderSlot* slot = slots[static_cast<size_t>(at)];
        if (slot == nullptr) {
            // A slot that comes back later is only remembered in its first frame, not counted.
            seen.known = false;
            continue;
        }
        const SlotSeen now{true, slot->addOrderState == AddOrderState::InUse, slot->orderSerial, slot->needNum,
                           slot->getNum};
        // A changed serial means a new order took the slot. If the old one stood at 7 of 10 and
        // the new one already has 1, this adds 3 + 1 = 4.
        if (seen.known && seen.inUse && (!now.inUse || now.serial != seen.serial)) {
            // The order completed: its last weapons arrived in the frame it was cleared.
            m_delivered += std::max(0, seen.needNum - seen.getNum) + now.getNum;
        } else if (seen.known) {
            m_delivered += std::max(0, now.getNum - seen.getNum);
        }
        seen = now;
    }
}
