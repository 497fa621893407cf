/*
 * Keeps the order slots in memory in step with the save and tells listeners what changed. Accept
 * and RestoreStored both lead through Restore to Give, which fills the slot; Claim and Deliver
 * then move its two counters, and Complete empties it, records what is owed and emits the reward.
 * A slot must be added before its order is restored, because AddSlot reads the delivered count
 * that Give fits to the order.
 */
#include "model/OrderBook.h"

#include "core/LocalSave.h"
#include "core/ShownText.h"
#include "core/StoredInt.h"
#include "engine/Log.h"
#include "model/OrderValue.h"
#include "model/OwedPayout.h"
#include "refdata/RefFloorType.h"
#include "refdata/RefOrder.h"

#include <algorithm>
#include <limits>

std::string OrderBook::SlotKey(int slot) { return SaveKeys::OrderSlot(slot); }

std::string OrderBook::GetNumKey(int slot) { return SaveKeys::OrderSlotGetNum(slot); }

bool OrderBook::IsUnlocked(int slot, int level)
{
    // The index is checked before the array is read. A player at level 8 opens slots 0, 1 and 2.
    return slot >= 0 && slot < static_cast<int>(unlockLevel.size()) && level >= unlockLevel[static_cast<size_t>(slot)];
}

OrderSlot& OrderBook::AddSlot(int index)
{
    if (OrderSlot* existing = Slot(index)) {
        return *existing;
    }
    // Growing the vector can move the slots, so a reference or pointer from an earlier AddSlot or
    // Slot call must not be kept across this.
    OrderSlot& slot = m_slots.emplace_back();
    slot.index = index;
    SetGetNum(slot, StoredInt::Read(GetNumKey(index), 0, 0, std::numeric_limits<int>::max()).value);
    return slot;
}

void OrderBook::RestoreStored(int slot)
{
    const std::string text = LocalSave::GetString(SlotKey(slot), "");
    if (!text.empty()) {
        Restore(slot, std::nullopt, text);
    }
}

bool OrderBook::Restore(int slot, std::optional<int> orderID, const std::string& text)
{
    OrderSlot* target = Slot(slot);
    if (target == nullptr) {
        engine::Log::Warning("no order slot " + std::to_string(slot));
        return false;
    }
    const std::optional<OrderValue> value = OrderValue::Parse(text);
    // An id passed in wins over the one in the text; without a parsed value the table is not
    // searched at all.
    const RefOrder* order = value ? RefOrder::cacheMap.Find(orderID.value_or(value->orderID)) : nullptr;
    if (!value || order == nullptr) {
        engine::Log::Warning(SlotKey(slot) + " = \"" + ShownText::Of(text) + "\" is not an order of the table; the slot stays free");
        return false;
    }
    Give(*target, *order, *value);
    return true;
}

bool OrderBook::Accept(int slot, const OrderValue& value)
{
    const std::string text = value.ToString();
    LocalSave::SetString(SlotKey(slot), text);
    if (!Restore(slot, value.orderID, text)) {
        return false;
    }
    if (value.needNum > MOST_NUM) {
        SetIsGetMost(true);
    }
    // Comes after orderGiven, which Give emitted inside Restore, and after "GetMost" is set, so
    // listeners here see both done.
    orderAccepted.Emit(slot);
    return true;
}

void OrderBook::Give(OrderSlot& slot, const RefOrder& order, const OrderValue& info)
{
    slot.refOrder = &order;
    slot.addOrderState = AddOrderState::InUse;
    ++slot.orderSerial;
    slot.needNum = info.needNum;
    slot.getEXP = info.getEXP;
    slot.getCoin = info.getCoin;
    slot.needType = order.needType;
    // A given order must still need at least one weapon: a stored count of 7 for an order of 5
    // becomes 4. The bounds stay in order because OrderValue::Parse refuses a quantity below 1.
    const int kept = std::clamp(slot.getNum, 0, slot.needNum - 1);
    if (kept != slot.getNum) {
        engine::Log::Warning(GetNumKey(slot.index) + " = " + std::to_string(slot.getNum) +
                             " does not fit an order of " + std::to_string(slot.needNum) + "; counted as " +
                             std::to_string(kept));
        SetGetNum(slot, kept);
    }
    // Weapons delivered before a restart count as sent, so no more than needNum are ever sent.
    slot.WeaponNum = slot.getNum;
    // Emitted last, so listeners find the slot's order and both counters already set.
    orderGiven.Emit(slot.index);
}

void OrderBook::Claim(int slot)
{
    if (OrderSlot* target = Slot(slot)) {
        // Kept in memory only; after a restart Give starts again from the delivered count.
        ++target->WeaponNum;
    }
}

bool OrderBook::Deliver(int slot, int num)
{
    OrderSlot* target = Slot(slot);
    if (target == nullptr || target->addOrderState != AddOrderState::InUse || target->getNum >= target->needNum) {
        return false;
    }
    // With 8 of 10 delivered, a num of 5 stores 10, and the next call is refused by the check
    // above.
    SetGetNum(*target, std::min(target->getNum + num, target->needNum));
    return true;
}

OrderReward OrderBook::Complete(int slot)
{
    OrderSlot* target = Slot(slot);
    if (target == nullptr) {
        return OrderReward{slot};
    }
    // Copied before the fields below are cleared, since needType is part of the reward.
    const OrderReward reward{slot, target->needType, target->refOrder != nullptr ? target->refOrder->level : 0,
                             target->getCoin, target->getEXP};
    target->addOrderState = AddOrderState::CanUse;
    target->needType = FloorType::empty;
    LocalSave::SetString(SlotKey(slot), "");
    // needNum is not reset on completion, so it still tells the size of the order just finished.
    if (target->needNum > MOST_NUM) {
        SetIsGetMost(false);
    }
    target->WeaponNum = 0;
    // Clears the stored count too; otherwise the next order in this slot would start with these
    // deliveries.
    SetGetNum(*target, 0);
    // Owed in the same frame, so in the same commit, as the slot is freed: a stop or a kill
    // before the payment shows loses nothing.
    OwedPayout::Instance().Owe(reward.coin, static_cast<float>(reward.exp));
    // By now the slot is free and the reward is owed, so a listener may pay it off or look at the
    // slot.
    orderCompleted.Emit(reward);
    return reward;
}

OrderSlot* OrderBook::Slot(int index)
{
    // The main screen adds its slots in index order: slot i is then found at position i.
    const auto at = static_cast<size_t>(index);
    if (index >= 0 && at < m_slots.size() && m_slots[at].index == index) {
        return &m_slots[at];
    }
    // Covers slots added out of order or with gaps, where position and index differ.
    auto found = std::find_if(m_slots.begin(), m_slots.end(), [index](const OrderSlot& slot) { return slot.index == index; });
    return found != m_slots.end() ? &*found : nullptr;
}

const OrderSlot* OrderBook::Slot(int index) const { return const_cast<OrderBook*>(this)->Slot(index); }

bool OrderBook::Wants(FloorType type) const
{
    // Looks at the type alone: an order whose weapons are all sent or delivered still counts until
    // Complete sets its type to empty.
    return std::any_of(m_slots.begin(), m_slots.end(), [type](const OrderSlot& slot) { return slot.needType == type; });
}

std::vector<int> OrderBook::FilledByFloor(FloorType type, int floorLevel) const
{
    std::vector<int> filled;
    if (floorLevel == MAX_FLOOR_LEVEL) {
        return filled;
    }
    // The division drops the remainder: if a weapon level spanned 10 floor levels, floor level 25
    // would give 3.
    const int filledLevel = floorLevel / RefFloorType::LevelsPerWeaponLevel() + 1;
    for (const OrderSlot& slot : m_slots) {
        if (slot.needType == type && slot.refOrder != nullptr && slot.refOrder->level == filledLevel) {
            filled.push_back(slot.index);
        }
    }
    return filled;
}

void OrderBook::SetIsGetMost(bool value)
{
    m_isGetMost = value;
    LocalSave::SetBool(GETMOST, value);
}

void OrderBook::LoadGetMost() { SetIsGetMost(LocalSave::GetBool(GETMOST, false)); }

void OrderBook::SetGetNum(OrderSlot& slot, int value)
{
    slot.getNum = value;
    LocalSave::SetInt(GetNumKey(slot.index), value);
}
