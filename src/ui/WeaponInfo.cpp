/*
 * Takes the transform from the scene object once; with no object, both stay null.
 */
#include "ui/WeaponInfo.h"

#include "engine/GameObject.h"

WeaponInfo::WeaponInfo(engine::GameObject* item, FloorType type, int weaponLevel)
    : itemGO(item), trans(item != nullptr ? &item->GetTransform() : nullptr), floorType(type), level(weaponLevel)
{
}
