#pragma once
// One order slot's state: the order it holds, what it pays, and how many weapons were sent
// towards it and delivered. The order book owns the slots; the main screen's slot views
// show them.

#include "core/GameTypes.h"

class RefOrder;

enum class AddOrderState : int { InUse = 0, CanUse = 1, Lock = 2 };

struct OrderSlot {
    int index = 0;
    /// The order accepted last; kept after completion (its level names the leftovers).
    const RefOrder* refOrder = nullptr;
    /// The weapon type wanted; empty while the slot holds no order.
    FloorType needType = FloorType::empty;
    AddOrderState addOrderState = AddOrderState::Lock;
    /// Weapons sent towards the order: delivered, or still on their way.
    int WeaponNum = 0;
    int needNum = 0;
    int getCoin = 0;
    int getEXP = 0;
    /// Weapons delivered; stored under "OrderId_" + index + "GetNum".
    int getNum = 0;
    /// Counts the orders given to the slot: a delivery started for an earlier one is not counted.
    int orderSerial = 0;

    /// Whether the slot holds an order that still takes weapons of `type` and `weaponLevel`.
    bool Takes(FloorType type, int weaponLevel) const;
};
