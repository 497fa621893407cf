/*
 * Holds a weapon id in every covered cell and answers questions about room by counting the empty
 * cells at the top of a column. SpawnPosListCheck offers columns, Enter writes an id into a
 * footprint, and RemoveWeaponInfo clears an id and lets the rest fall in repeated passes. Falling
 * looks the footprint up through m_types, so an id has to stay listed there while cells hold it.
 * Until SpawnPosDicInit has made the columns, each one reads as having no room and nothing can
 * enter.
 */
#include "model/TrayGrid.h"

#include "model/WeaponShape.h"

#include <algorithm>
#include <limits>

void TrayGrid::SpawnPosDicInit()
{
    posInfoDic.clear();
    m_types.clear();
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        posInfoDic[column] = std::vector<Cell>(ROW_COUNT, NO_WEAPON);
    }
}

TrayGrid::Cell TrayGrid::At(int column, int row) const
{
    auto found = posInfoDic.find(column);
    if (found == posInfoDic.end() || row < 0 || row >= static_cast<int>(found->second.size())) {
        return NO_WEAPON;
    }
    return found->second[static_cast<size_t>(row)];
}

bool TrayGrid::IsEmpty(int column, int row) const { return At(column, row) == NO_WEAPON; }

FloorType TrayGrid::TypeOf(Cell weapon) const
{
    auto found = m_types.find(weapon);
    return found != m_types.end() ? found->second : FloorType::empty;
}

int TrayGrid::TopRun(int column) const
{
    auto found = posInfoDic.find(column);
    if (found == posInfoDic.end()) {
        return 0;
    }
    // One lookup for the column: arrivals ask this of every column several times a second.
    // Rows the column does not list are empty, as At says.
    const std::vector<Cell>& cells = found->second;
    const int listed = std::min(ROW_COUNT, static_cast<int>(cells.size()));
    int run = 0;
    while (run < listed && cells[static_cast<size_t>(run)] == NO_WEAPON) {
        ++run;
    }
    return run == listed ? ROW_COUNT : run;
}

bool TrayGrid::IsBlocked(int column) const
{
    return std::find(checkPosList.begin(), checkPosList.end(), column) != checkPosList.end();
}

void TrayGrid::BlockColumn(int column) { checkPosList.push_back(column); }

void TrayGrid::UnblockColumn(int column)
{
    // Erases a single entry, so a column blocked twice stays blocked until it has been unblocked
    // twice.
    auto found = std::find(checkPosList.begin(), checkPosList.end(), column);
    if (found != checkPosList.end()) {
        checkPosList.erase(found);
    }
}

TrayGrid::ColumnRoom TrayGrid::Room() const
{
    ColumnRoom room{};
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        // The smallest int is below any footprint height, so Fits refuses a blocked column without
        // a separate test.
        room[static_cast<size_t>(column)] = IsBlocked(column) ? std::numeric_limits<int>::min() : TopRun(column);
    }
    return room;
}

bool TrayGrid::Fits(const WeaponShape& shape, const ColumnRoom& room, int column)
{
    // Checked before the loop, which would otherwise index past the array: a two-column shape at
    // column 7 is refused here.
    if (column < 0 || column + shape.columns > COLUMN_COUNT) {
        return false;
    }
    for (int k = column; k < column + shape.columns; ++k) {
        if (room[static_cast<size_t>(k)] < shape.rows) {
            return false;
        }
    }
    return true;
}

void TrayGrid::SpawnPosListCheck(FloorType type)
{
    spawnPosList.clear();
    if (type != FloorType::empty) {
        // Every column's room is read once: an order's check asks this of each column.
        const WeaponShape shape = WeaponShape::Of(type);
        const ColumnRoom room = Room();
        for (int column = 0; column < COLUMN_COUNT; ++column) {
            if (Fits(shape, room, column)) {
                spawnPosList.push_back(column);
            }
        }
    }
    // Also true for FloorType::empty, which is offered no column.
    isFull = spawnPosList.empty();
}

bool TrayGrid::Enter(const WeaponInfo& weapon, int column)
{
    // An id already in the grid is refused, so one weapon never covers two places. Column blocks
    // are not consulted here; only Room applies them.
    if (weapon.id == NO_WEAPON || m_types.contains(weapon.id)) {
        return false;
    }
    // Of returns by value; binding the result to a const reference keeps it alive to the end of
    // the method.
    const WeaponShape& shape = WeaponShape::Of(weapon.floorType);
    if (column < 0 || column + shape.columns > COLUMN_COUNT) {
        return false;
    }
    int firstCovered = ROW_COUNT;
    for (int k = column; k < column + shape.columns; ++k) {
        // The fullest column decides the height. With top runs of 7 and 5, a shape two across and
        // three down gets firstCovered 5 and covers rows 2 to 4 in both columns, leaving rows 5
        // and 6 of the first column empty beneath it.
        firstCovered = std::min(firstCovered, TopRun(k));
    }
    // Without this the first row to write would be negative, for example 2 - 3 = -1.
    if (firstCovered < shape.rows) {
        return false;
    }
    for (int k = column; k < column + shape.columns; ++k) {
        for (int row = firstCovered - shape.rows; row < firstCovered; ++row) {
            posInfoDic[k][static_cast<size_t>(row)] = weapon.id;
        }
    }
    m_types.emplace(weapon.id, weapon.floorType);
    return true;
}

void TrayGrid::RemoveWeaponInfo(int weaponID)
{
    if (weaponID == NO_WEAPON) {
        return;
    }
    for (auto& [column, cells] : posInfoDic) {
        std::replace(cells.begin(), cells.end(), weaponID, NO_WEAPON);
    }
    // The type goes only after the cells are cleared, and settling comes last so that the weapons
    // above drop into the gap.
    m_types.erase(weaponID);
    WeaponPosInfoReset();
}

// The loop ends because a pass reports true only when a weapon moved down, and no weapon can pass
// the bottom row.
void TrayGrid::WeaponPosInfoReset()
{
    // One pass can leave a weapon hanging over a support that fell later in the same pass
    // (a two-column weapon over a column scanned after its own); repeat until the grid rests.
    while (SettlePass()) {
    }
}

bool TrayGrid::SettlePass()
{
    bool moved = false;
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        // Scanned from the bottom up, so a lower weapon moves first and one above it in the same
        // column can follow within the same pass.
        for (int row = ROW_COUNT - 1; row >= 0; --row) {
            if (!IsEmpty(column, row) && Fall(column, row)) {
                moved = true;
            }
        }
    }
    return moved;
}

bool TrayGrid::Fall(int column, int bottom)
{
    const Cell weapon = At(column, bottom);
    // Below the last row At gives NO_WEAPON, so a weapon lying on row 6 is still recognised by its
    // bottom cell.
    if (At(column, bottom + 1) == weapon) {
        return false; // an upper row of the weapon, not its bottom
    }
    const WeaponShape& shape = WeaponShape::Of(TypeOf(weapon));
    int left = column;
    // The scan can meet a two-column weapon in either half. If the cell to the right holds another
    // id, this is the right half and the weapon starts one column earlier.
    if (shape.columns == 2 && !(column < COLUMN_COUNT - 1 && At(column + 1, bottom) == weapon)) {
        left = column - 1;
    }
    const int right = left + shape.columns - 1;
    if (left < 0 || right >= COLUMN_COUNT) {
        return false;
    }
    auto rowFree = [&](int row) {
        if (row >= ROW_COUNT) {
            return false;
        }
        // The whole width must be free: a two-column weapon stays up while either column supports
        // it.
        for (int k = left; k <= right; ++k) {
            if (!IsEmpty(k, row)) {
                return false;
            }
        }
        return true;
    };
    bool moved = false;
    while (rowFree(bottom + 1)) {
        // Moving one row down only changes the two ends. With three rows and bottom 4, row 2 is
        // cleared and row 5 is filled, while rows 3 and 4 keep the id.
        const int top = bottom - shape.rows + 1;
        for (int k = left; k <= right; ++k) {
            posInfoDic[k][static_cast<size_t>(top)] = NO_WEAPON;
            posInfoDic[k][static_cast<size_t>(bottom + 1)] = weapon;
        }
        ++bottom;
        moved = true;
    }
    return moved;
}

std::optional<TrayGrid::Place> TrayGrid::PlaceOf(int weaponID) const
{
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        for (int row = 0; row < ROW_COUNT; ++row) {
            // Columns and rows are both scanned upwards from 0, so the first hit is the left
            // column and the top row. The second test keeps NO_WEAPON from matching an empty cell.
            if (At(column, row) == weaponID && weaponID != NO_WEAPON) {
                return Place{column, row};
            }
        }
    }
    return std::nullopt;
}

std::vector<int> TrayGrid::WeaponIDs() const
{
    std::vector<int> ids;
    // The map is ordered by its key, which makes the ids ascending.
    for (const auto& [id, type] : m_types) {
        ids.push_back(id);
    }
    return ids;
}
