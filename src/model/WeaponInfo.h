#pragma once
// One weapon in the tray: its id (unique for the run, never 0), type and level (0 to 4).
// The tray model owns it; the main screen keeps the scene object that shows it by id.

#include "core/GameTypes.h"

class WeaponInfo {
public:
    WeaponInfo(int weaponID, FloorType type, int weaponLevel);

    int id = 0;
    FloorType floorType = FloorType::empty;
    int level = 0;
};
