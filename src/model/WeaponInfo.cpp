/*
 * Builds a weapon record from the given values without checking them.
 */
#include "model/WeaponInfo.h"

WeaponInfo::WeaponInfo(int weaponID, FloorType type, int weaponLevel) : id(weaponID), floorType(type), level(weaponLevel)
{
}
