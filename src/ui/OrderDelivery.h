#pragma once
// Weapons from the tray to the order slots: sends the weapons an order wants on their
// way (they fly to the slot half a second later) and clears a completed order's leftovers.
// The main screen owns one beside its tray view and slot views, which live as long as it.

#include "core/GameTypes.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"

#include <functional>

class AddOrderProxy;
class WeaponTrayView;

class OrderDelivery {
public:
    using SlotViews = std::function<AddOrderProxy*(int index)>;

    OrderDelivery(WeaponTrayView& tray, SlotViews slotViews);

    /// Sends the tray weapons of `type` that the first wanting slot can take (one level below
    /// its order, up to its quantity) towards it.
    void FreshOrder(FloorType type);
    /// Clears the leftovers of a completed order of `type` and `level`: removed unpaid when
    /// another slot wants the type, otherwise every weapon of the type is sold 0.1 s apart.
    void FinishCheck(FloorType type, int level);

    engine::RoutineHandle coGetMoveDelay = engine::NO_ROUTINE;
    engine::RoutineHandle coRecoveryWeaponDelay = engine::NO_ROUTINE;

private:
    /// After 0.5 s the weapon leaves the tray and flies ("Syn") to the slot, whose count
    /// rises on arrival unless the slot has moved on to another order by then.
    engine::Routine COGetMoveDelay(AddOrderProxy* slot, int weaponID);
    engine::Routine CORecoveryWeaponDelay(FloorType type);
    /// Takes a leftover off the tray: the coin effect, then its object back to the pool.
    void RemoveLeftover(int weaponID);

    WeaponTrayView& m_tray;
    SlotViews m_slotViews;
};
