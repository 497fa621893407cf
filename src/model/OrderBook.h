#pragma once
// The order book: the main screen's order slots, their unlock levels, the order each holds,
// the weapons sent and delivered, completion and what it pays; and the board's "GetMost"
// flag (a large order is outstanding). The one owner of "OrderId_<slot>",
// "OrderId_<slot>GetNum" and "GetMost"; every change is written at once.
//
// Life cycle: the main screen adds one slot per child of its slot row when it opens
// (AddSlot loads the delivered count), then restores each slot's stored order. An order
// comes in by Accept (the board) or Restore (the save); deliveries count with Deliver;
// Complete frees the slot and hands back the reward, owed until the caller pays it.

#include "core/GameTypes.h"
#include "core/SaveKeys.h"
#include "core/Signal.h"
#include "core/Singleton.h"
#include "model/OrderReward.h"
#include "model/OrderSlot.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class RefOrder;
struct OrderValue;

class OrderBook : public Singleton<OrderBook> {
public:
    static constexpr const char* GETMOST = SaveKeys::GET_MOST;
    /// An order of more than this many pieces is a large one (one at a time).
    static constexpr int MOST_NUM = 10;
    /// Player level each slot opens at, by slot index.
    static constexpr std::array<int, 5> unlockLevel{0, 3, 8, 15, 25};

    /// The save key of a slot's order: "OrderId_" + slot.
    static std::string SlotKey(int slot);
    /// The save key of a slot's delivered count: "OrderId_" + slot + "GetNum".
    static std::string GetNumKey(int slot);
    /// Whether `level` opens the slot; a slot past the authored row never opens.
    static bool IsUnlocked(int slot, int level);

    /// Adds slot `index` (once) with its stored delivered count, written back as read.
    OrderSlot& AddSlot(int index);
    /// Gives the slot the order stored under its key, if any (see Restore).
    void RestoreStored(int slot);
    /// Gives the slot the order stored as `text`, with the record of `orderID` (default: the
    /// text's own id). A text that does not parse or names no order leaves the slot free,
    /// with a warning naming the key and the text.
    bool Restore(int slot, std::optional<int> orderID, const std::string& text);
    /// The board's accept: stores the order as the slot's, gives it, and marks a large one.
    bool Accept(int slot, const OrderValue& value);
    /// Counts one weapon sent towards the slot's order (it is on its way).
    void Claim(int slot);
    /// Counts `num` delivered weapons, never past the order; false (nothing counted) unless
    /// the slot holds an order that still needs weapons.
    bool Deliver(int slot, int num);
    /// Frees the slot: its stored order and counts are cleared, "GetMost" after a large one,
    /// and what the order pays is owed (OwedPayout) until the caller pays it.
    /// Returns what the order pays and the leftovers it names.
    OrderReward Complete(int slot);

    OrderSlot* Slot(int index);
    const OrderSlot* Slot(int index) const;
    const std::vector<OrderSlot>& Slots() const { return m_slots; }
    /// Whether some slot's order wants weapons of `type`.
    bool Wants(FloorType type) const;
    /// The slots whose order a floor of `type` at `floorLevel` fills with its own weapons.
    std::vector<int> FilledByFloor(FloorType type, int floorLevel) const;

    bool isGetMost() const { return m_isGetMost; }
    /// Stores the flag and writes "GetMost".
    void SetIsGetMost(bool value);
    /// Reads "GetMost" and writes it back as read.
    void LoadGetMost();

    /// After a slot got an order (accepted or restored), with the slot index.
    Signal<int> orderGiven;
    /// After the player accepted an order on the board, with the slot index.
    Signal<int> orderAccepted;
    /// After an order was completed, with what it pays.
    Signal<const OrderReward&> orderCompleted;

private:
    friend class Singleton<OrderBook>;
    OrderBook() = default;

    void Give(OrderSlot& slot, const RefOrder& order, const OrderValue& info);
    void SetGetNum(OrderSlot& slot, int value);

    std::vector<OrderSlot> m_slots;
    bool m_isGetMost = false;
};
