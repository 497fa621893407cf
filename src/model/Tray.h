#pragma once
// The weapon tray: the weapons it holds, in order of arrival, and the grid model of the
// cells they cover. The one owner of both; everyone else names a weapon by its id.
//
// A weapon is listed from its arrival until it is merged away or sent to an order
// (Unlist), and covers its cells until it leaves the tray (Free), which for a weapon on its
// way to an order is half a second later. The grid is made once when the main screen is
// created (Reset) and lives for the run.

#include "core/Signal.h"
#include "core/Singleton.h"
#include "model/TrayGrid.h"
#include "model/WeaponInfo.h"

#include <vector>

class Tray : public Singleton<Tray> {
public:
    /// Empties the tray and makes the grid's columns.
    void Reset();

    /// A new weapon entering at `column`: listed last and covering its cells. Its id.
    int Add(FloorType type, int level, int column);
    /// Takes the weapon off the list; it keeps its cells until Free.
    void Unlist(int id);
    /// Empties the weapon's cells and lets the grid settle.
    void Free(int id);
    /// Raises a listed weapon by one level (a merge target) and announces the merge.
    void LevelUp(int id);

    /// The listed weapons in order of arrival.
    const std::vector<WeaponInfo>& Weapons() const { return m_weapons; }
    /// Weapons taken off the list that still cover their cells.
    const std::vector<WeaponInfo>& Leaving() const { return m_leaving; }
    /// The listed weapon with that id, or null.
    const WeaponInfo* Find(int id) const;
    bool Listed(int id) const { return Find(id) != nullptr; }

    /// After a merge raised a weapon, with its id.
    Signal<int> merged;

    TrayGrid& Grid() { return m_grid; }
    const TrayGrid& Grid() const { return m_grid; }

private:
    friend class Singleton<Tray>;
    Tray() = default;

    std::vector<WeaponInfo> m_weapons;
    std::vector<WeaponInfo> m_leaving;
    TrayGrid m_grid;
    int m_lastID = TrayGrid::NO_WEAPON;
};
