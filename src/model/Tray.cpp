/*
 * Keeps the weapon list and the grid in step through ids. Add lists a weapon and places it, Unlist
 * moves a still placed one to the leaving list, and Free ends that stay and clears the cells.
 */
#include "model/Tray.h"

#include "core/StoredInt.h"

#include <algorithm>

void Tray::Reset()
{
    m_weapons.clear();
    m_leaving.clear();
    m_grid.SpawnPosDicInit();
}

int Tray::Add(FloorType type, int level, int column)
{
    m_lastID = StoredInt::Increment(m_lastID);
    const WeaponInfo& weapon = m_weapons.emplace_back(m_lastID, type, level);
    m_grid.Enter(weapon, column);
    return m_lastID;
}

void Tray::Unlist(int id)
{
    auto found = std::find_if(m_weapons.begin(), m_weapons.end(), [id](const WeaponInfo& weapon) { return weapon.id == id; });
    if (found == m_weapons.end()) {
        return;
    }
    // Copied before the erase below destroys the original; a weapon covering no cell has nothing
    // left to free and is not kept.
    if (m_grid.PlaceOf(id)) {
        m_leaving.push_back(*found);
    }
    m_weapons.erase(found);
}

void Tray::Free(int id)
{
    std::erase_if(m_leaving, [id](const WeaponInfo& weapon) { return weapon.id == id; });
    m_grid.RemoveWeaponInfo(id);
}

void Tray::LevelUp(int id)
{
    auto found = std::find_if(m_weapons.begin(), m_weapons.end(), [id](const WeaponInfo& weapon) { return weapon.id == id; });
    if (found != m_weapons.end()) {
        // Raised before the signal, so a listener looking the id up finds the new level.
        ++found->level;
        merged.Emit(id);
    }
}

const WeaponInfo* Tray::Find(int id) const
{
    auto found = std::find_if(m_weapons.begin(), m_weapons.end(), [id](const WeaponInfo& weapon) { return weapon.id == id; });
    return found != m_weapons.end() ? &*found : nullptr;
}
