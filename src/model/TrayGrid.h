#pragma once
// The tray's grid model: 8 columns of 7 cells (row 0 at the top, row 6 at the bottom), a
// cell holding the weapon that covers it. It decides where an arriving weapon may enter
// and mirrors the physical pile: a weapon covers its footprint's cells in consecutive
// rows of one column (or two adjacent ones), no cell twice.
//
// Pure logic, no scene: the tray model owns one. A cell holds the id of the weapon covering
// it (NO_WEAPON when empty); the grid keeps each weapon's type for its footprint, so a
// weapon taken off the tray's list (on its way to an order) still covers its cells.

#include "core/GameTypes.h"
#include "model/WeaponInfo.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

struct WeaponShape;

class TrayGrid {
public:
    static constexpr int COLUMN_COUNT = 8;
    static constexpr int ROW_COUNT = 7;

    /// A weapon id, or NO_WEAPON.
    using Cell = int;
    static constexpr Cell NO_WEAPON = 0;

    /// Where a weapon lies: its left column and top row.
    struct Place {
        int column = 0;
        int row = 0;
    };

    /// Creates the 8 columns with 7 empty cells each.
    void SpawnPosDicInit();
    /// Fills spawnPosList with the columns (ascending) where a weapon of `type` may enter;
    /// isFull is true when there is none.
    void SpawnPosListCheck(FloorType type);
    /// Covers the footprint's cells right above the highest covered cell of its columns.
    /// False (and nothing changes) when the footprint does not fit there.
    bool Enter(const WeaponInfo& weapon, int column);
    /// Empties every cell of the weapon with that id, then settles.
    void RemoveWeaponInfo(int weaponID);
    /// Lets every weapon fall as far as the cells below it allow.
    void WeaponPosInfoReset();

    /// Blocks a column for arrivals (a column may be blocked more than once).
    void BlockColumn(int column);
    /// Removes one block of the column, if there is one.
    void UnblockColumn(int column);
    bool IsBlocked(int column) const;

    /// Empty cells of a column counted from row 0 down to the first covered one.
    int TopRun(int column) const;
    /// The id of the weapon covering a cell, or NO_WEAPON (also outside the grid).
    Cell At(int column, int row) const;
    /// Left column and top row of the weapon, or nothing when it covers no cell.
    std::optional<Place> PlaceOf(int weaponID) const;
    /// The ids of the weapons covering cells, ascending.
    std::vector<int> WeaponIDs() const;

    std::map<int, std::vector<Cell>> posInfoDic;
    std::vector<int> spawnPosList;
    bool isFull = false;
    std::vector<int> checkPosList;

private:
    FloorType TypeOf(Cell weapon) const;
    bool IsEmpty(int column, int row) const;
    /// Free rows of each column for an arrival: its top run, or none when it is blocked.
    using ColumnRoom = std::array<int, COLUMN_COUNT>;
    ColumnRoom Room() const;
    static bool Fits(const WeaponShape& shape, const ColumnRoom& room, int column);
    /// One pass over the grid; true when a weapon moved.
    bool SettlePass();
    /// Moves the weapon whose bottom is `bottom` in `column` down while the row below is free.
    bool Fall(int column, int bottom);

    /// The type of every weapon that covers cells, by id.
    std::map<int, FloorType> m_types;
};
