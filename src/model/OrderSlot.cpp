/*
 * Decides whether a weapon fits: weapon level 2 matches order level 3.
 */
#include "model/OrderSlot.h"

#include "refdata/RefOrder.h"

bool OrderSlot::Takes(FloorType type, int weaponLevel) const
{
    return needType == type && refOrder != nullptr && weaponLevel + 1 == refOrder->level && WeaponNum < needNum;
}
