#pragma once
// A tray weapon as a test follows it: its id, with its type, level and scene object read
// live from the tray model and the main screen's tray view at each use (`ref->level`).

#include "model/Tray.h"
#include "ui/BattleWindow.h"

#include <vector>

class WeaponRef {
public:
    /// What the weapon is now; level -1 and no object once it left the tray.
    struct Live {
        engine::GameObject* itemGO = nullptr;
        engine::Transform* trans = nullptr;
        FloorType floorType = FloorType::empty;
        int level = -1;
        const Live* operator->() const { return this; }
    };

    WeaponRef() = default;
    explicit WeaponRef(int weaponID) : id(weaponID) {}

    Live operator->() const;
    bool operator==(const WeaponRef& other) const { return id == other.id; }

    /// The listed weapons, in order of arrival.
    static std::vector<WeaponRef> Listed();
    /// The last weapon listed.
    static WeaponRef Last();

    int id = 0;
};

inline WeaponRef::Live WeaponRef::operator->() const
{
    Live live;
    const Tray& tray = Tray::Instance();
    const WeaponInfo* info = tray.Find(id);
    for (const WeaponInfo& leaving : tray.Leaving()) {
        info = info != nullptr ? info : (leaving.id == id ? &leaving : nullptr);
    }
    if (info != nullptr) {
        live.floorType = info->floorType;
        live.level = info->level;
    }
    if (const BattleWindow* main = BattleWindow::Instance()) {
        live.itemGO = main->TrayView().Object(id);
        live.trans = live.itemGO != nullptr ? &live.itemGO->GetTransform() : nullptr;
    }
    return live;
}

inline std::vector<WeaponRef> WeaponRef::Listed()
{
    std::vector<WeaponRef> listed;
    for (const WeaponInfo& info : Tray::Instance().Weapons()) {
        listed.emplace_back(info.id);
    }
    return listed;
}

inline WeaponRef WeaponRef::Last()
{
    const std::vector<WeaponInfo>& weapons = Tray::Instance().Weapons();
    return weapons.empty() ? WeaponRef() : WeaponRef(weapons.back().id);
}
