#pragma once
// The end-of-belt question "does an accepted order want this weapon type, and has the
// tray room for it?", asked by the floors and the weapon mover. Until the order slots
// exist nothing wants a weapon, so every forged weapon is sold at the end of its belt;
// the order slots replace this answer with their real check.

#include "core/GameTypes.h"

class OrderCheckSeam {
public:
    static bool OrderCheck(FloorType floorType);
};
