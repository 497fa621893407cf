#pragma once
// One weapon in the tray: its pooled scene object, type and level (0 to 4).

#include "core/GameTypes.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class WeaponInfo {
public:
    /// `itemGO` may be null (the grid model is tested without a scene).
    WeaponInfo(engine::GameObject* item, FloorType type, int weaponLevel);

    engine::GameObject* itemGO = nullptr;
    engine::Transform* trans = nullptr;
    FloorType floorType = FloorType::empty;
    int level = 0;
};
