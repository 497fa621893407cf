/*
 * Tests the grid of 8 columns and 7 rows in which weapons stack up and fall. Enter drops a weapon
 * by its left column and marks its cells with its id; RemoveWeaponInfo clears them and lets the
 * weapons above settle. SpawnPosListCheck works out which columns could take a given shape, from
 * the empty cells at the top of each column and the blocks set on it. Row 0 is the top and row 6
 * the floor, so falling means a growing row number.
 */
#include "model/TrayGrid.h"

#include "engine/Assets.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A grid with weapons made on demand, each with an id of its own; the footprints are the
/// shipped floor types' description.
class TrayGridTest : public ::testing::Test {
protected:
    TrayGridTest()
    {
        // The asset root is set before the grid is filled because the footprints come from the
        // shipped description, which is looked up below this directory.
        engine::Engine::Instance().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        grid.SpawnPosDicInit();
    }

    // Counting up first makes the ids start at 1, as 0 stands for an empty cell in the column
    // data.
    WeaponInfo Make(FloorType type) { return WeaponInfo(++m_lastID, type, 0); }
    // The column is the leftmost one the weapon covers. A refused drop fails the test but does not
    // stop it, and the id returned then covers no cell.
    int Drop(FloorType type, int column)
    {
        const WeaponInfo weapon = Make(type);
        EXPECT_TRUE(grid.Enter(weapon, column)) << ToString(type) << " into column " << column;
        return weapon.id;
    }
    /// Rows the weapon covers in a column, top down.
    std::vector<int> Rows(int weapon, int column) const
    {
        std::vector<int> rows;
        for (int row = 0; row < TrayGrid::ROW_COUNT; ++row) {
            if (grid.At(column, row) == weapon) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    int CoveredCells() const
    {
        int covered = 0;
        for (int column = 0; column < TrayGrid::COLUMN_COUNT; ++column) {
            for (int row = 0; row < TrayGrid::ROW_COUNT; ++row) {
                covered += grid.At(column, row) != TrayGrid::NO_WEAPON ? 1 : 0;
            }
        }
        return covered;
    }

    TrayGrid grid;
    int m_lastID = 0;
};

using RowList = std::vector<int>;

} // namespace

TEST_F(TrayGridTest, StartsWithEightEmptyColumnsOfSevenCells)
{
    ASSERT_EQ(grid.posInfoDic.size(), 8u);
    for (const auto& [column, cells] : grid.posInfoDic) {
        EXPECT_EQ(cells.size(), 7u) << column;
        EXPECT_EQ(grid.TopRun(column), 7);
    }
    EXPECT_EQ(CoveredCells(), 0);
}

TEST_F(TrayGridTest, TopRunCountsTheEmptyCellsAboveTheFirstCoveredOne)
{
    struct Case {
        const char* name;
        std::vector<TrayGrid::Cell> cells;
        int run;
    };
    // Only the unbroken run from the top counts: in {0, 0, 5, 5, 0, 0, 4} the two empty cells
    // below the 5s are left out, so the answer is 2. A column with fewer than seven entries counts
    // as if padded with empty cells.
    const std::vector<Case> cases = {
        {"empty", {0, 0, 0, 0, 0, 0, 0}, 7},
        {"covered at the bottom", {0, 0, 0, 0, 0, 0, 4}, 6},
        {"covered in the middle", {0, 0, 5, 5, 0, 0, 4}, 2},
        {"covered at the top", {3, 0, 0, 0, 0, 0, 0}, 0},
        {"rows the column lacks are empty", {0, 0}, 7},
        {"a short column covered", {0, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cells are written directly, without Enter, so shapes can be tried that no sequence
        // of drops would leave behind.
        grid.posInfoDic[2] = c.cells;
        EXPECT_EQ(grid.TopRun(2), c.run);
    }
    EXPECT_EQ(grid.TopRun(TrayGrid::COLUMN_COUNT), 0) << "no such column";
}

TEST_F(TrayGridTest, SwordInColumnThreeLiesOnTheFloorAndARingOnTopOfIt)
{
    int sword = Drop(FloorType::Sword, 3);
    // A sword is one column wide and three cells tall, which puts it on rows 4 to 6 and leaves row
    // 3 for the ring.
    EXPECT_EQ(Rows(sword, 3), (RowList{4, 5, 6}));
    int ring = Drop(FloorType::Ring, 3);
    EXPECT_EQ(Rows(ring, 3), (RowList{3}));
    EXPECT_EQ(CoveredCells(), 4);
}

TEST_F(TrayGridTest, AxeOverARingRestsOnItAndFallsWhenTheRingLeaves)
{
    int ring = Drop(FloorType::Ring, 3);
    int axe = Drop(FloorType::Axe, 2);
    // An axe covers two columns and two rows and moves as one piece. The ring on row 6 of column 3
    // holds it at rows 4 and 5 in both columns, leaving a gap under it in column 2.
    EXPECT_EQ(Rows(axe, 2), (RowList{4, 5}));
    EXPECT_EQ(Rows(axe, 3), (RowList{4, 5}));
    grid.RemoveWeaponInfo(ring);
    EXPECT_EQ(Rows(axe, 2), (RowList{5, 6}));
    EXPECT_EQ(Rows(axe, 3), (RowList{5, 6}));
    EXPECT_EQ(CoveredCells(), 4);
}

TEST_F(TrayGridTest, RemovingTheLowerOfTwoStackedRingsLetsTheUpperFallOneRow)
{
    int lower = Drop(FloorType::Ring, 5);
    int upper = Drop(FloorType::Ring, 5);
    EXPECT_EQ(Rows(upper, 5), (RowList{5}));
    grid.RemoveWeaponInfo(lower);
    EXPECT_EQ(Rows(upper, 5), (RowList{6}));
    EXPECT_EQ(CoveredCells(), 1);
}

TEST_F(TrayGridTest, CandidateColumnsFollowEachShape)
{
    // Stacks of rings give the top runs below.
    struct Stack {
        int column;
        int rings;
    };
    // Each ring takes one cell, so a column's top run is 7 minus its rings: column 2 with six
    // rings has 1 left, column 3 with five has 2.
    const std::vector<Stack> stacks = {{1, 3}, {2, 6}, {3, 5}, {6, 5}};
    for (const Stack& stack : stacks) {
        for (int i = 0; i < stack.rings; ++i) {
            Drop(FloorType::Ring, stack.column);
        }
    }
    // Top runs: 0:7 1:4 2:1 3:2 4:7 5:7 6:2 7:7.
    struct Case {
        FloorType type;
        std::vector<int> want;
    };
    // A two-column shape is listed by its left column and needs room in both. Column 7 is
    // therefore missing from the axe, shield and dagger lists, although it is empty.
    const Case cases[] = {
        {FloorType::Sword, {0, 1, 4, 5, 7}},     // top run >= 3
        {FloorType::Axe, {0, 3, 4, 5, 6}},       // both columns >= 2; (1,2) fails on column 2
        {FloorType::Shield, {0, 3, 4, 5, 6}},
        {FloorType::Dagger, {0, 1, 2, 3, 4, 5, 6}}, // both columns >= 1: (1,2) and (2,3) pass
        {FloorType::Ring, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // The list is rebuilt for every shape, so nothing from the previous case may remain in it.
        grid.SpawnPosListCheck(c.type);
        EXPECT_EQ(grid.spawnPosList, c.want) << ToString(c.type);
        EXPECT_FALSE(grid.isFull);
    }
}

TEST_F(TrayGridTest, BlockedColumnsAreNoCandidatesUntilEveryBlockIsLifted)
{
    grid.BlockColumn(2);
    grid.BlockColumn(2);
    grid.BlockColumn(5);
    struct Case {
        FloorType type;
        std::vector<int> want;
    };
    // The grid is empty, so only the blocks exclude columns. Of the seven neighbouring pairs just
    // (0,1), (3,4) and (6,7) avoid columns 2 and 5.
    const Case cases[] = {
        {FloorType::Sword, {0, 1, 3, 4, 6, 7}},
        {FloorType::Axe, {0, 3, 6}},   // no pair touching column 2 or 5
        {FloorType::Dagger, {0, 3, 6}},
    };
    for (const Case& c : cases) {
        grid.SpawnPosListCheck(c.type);
        EXPECT_EQ(grid.spawnPosList, c.want) << ToString(c.type);
    }
    grid.UnblockColumn(2);
    EXPECT_TRUE(grid.IsBlocked(2)) << "blocked twice, lifted once";
    grid.UnblockColumn(2);
    // One lift more than there were blocks: it must neither fail nor take away the block of column
    // 5, which is all that remains in the list.
    grid.UnblockColumn(2);
    EXPECT_FALSE(grid.IsBlocked(2));
    EXPECT_EQ(grid.checkPosList, (std::vector<int>{5}));
}

TEST_F(TrayGridTest, EveryColumnFilledOrBlockedMakesTheTrayFull)
{
    for (int column = 0; column < TrayGrid::COLUMN_COUNT; ++column) {
        // Even columns are blocked but hold no weapon, odd ones are filled with seven rings each.
        // Both kinds must count as unusable for the tray to be full, and the covered cells come to
        // 4 * 7 = 28.
        if (column % 2 == 0) {
            grid.BlockColumn(column);
        } else {
            for (int row = 0; row < TrayGrid::ROW_COUNT; ++row) {
                Drop(FloorType::Ring, column);
            }
        }
    }
    for (FloorType type : {FloorType::Sword, FloorType::Axe, FloorType::Shield, FloorType::Dagger, FloorType::Ring}) {
        grid.SpawnPosListCheck(type);
        EXPECT_TRUE(grid.isFull) << ToString(type);
        EXPECT_TRUE(grid.spawnPosList.empty());
    }
    EXPECT_FALSE(grid.Enter(Make(FloorType::Ring), 1)) << "a full column takes nothing";
    EXPECT_EQ(CoveredCells(), 4 * 7);
}

TEST_F(TrayGridTest, AWeaponThatDoesNotFitOrAColumnOutsideTheTrayChangesNothing)
{
    for (int i = 0; i < 5; ++i) {
        Drop(FloorType::Ring, 0);
    }
    // Five rings leave 7 - 5 = 2 cells. The unchanged count of 5 at the end shows that a refused
    // weapon leaves no partly written cells.
    EXPECT_FALSE(grid.Enter(Make(FloorType::Sword), 0)) << "top run 2, a sword needs 3";
    EXPECT_FALSE(grid.Enter(Make(FloorType::Axe), 7)) << "no column right of 7";
    EXPECT_FALSE(grid.Enter(Make(FloorType::Ring), -1));
    EXPECT_EQ(CoveredCells(), 5);
}

TEST_F(TrayGridTest, SettlingRepeatsUntilAChainAcrossColumnsHasFallen)
{
    // Column 4: two rings. Dagger B over columns 3-4 on the upper ring; dagger A over
    // columns 2-3 on B. When the lower ring leaves, B only falls while column 4 is scanned,
    // after A (columns 2-3) was passed over: A must still come down onto B.
    int lower = Drop(FloorType::Ring, 4);
    int upper = Drop(FloorType::Ring, 4);
    int b = Drop(FloorType::Dagger, 3);
    int a = Drop(FloorType::Dagger, 2);
    // These are assertions because the falls checked below mean nothing unless the chain was first
    // built as described.
    ASSERT_EQ(Rows(b, 3), (RowList{4}));
    ASSERT_EQ(Rows(a, 2), (RowList{3}));
    // With the lower ring gone, each of the others falls exactly one row: the upper ring to 6, B
    // to 5 and A to 4. One ring and two daggers of two cells make 5 covered cells.
    grid.RemoveWeaponInfo(lower);
    EXPECT_EQ(Rows(upper, 4), (RowList{6}));
    EXPECT_EQ(Rows(b, 3), (RowList{5}));
    EXPECT_EQ(Rows(b, 4), (RowList{5}));
    EXPECT_EQ(Rows(a, 2), (RowList{4}));
    EXPECT_EQ(Rows(a, 3), (RowList{4}));
    EXPECT_EQ(CoveredCells(), 5);
}

TEST_F(TrayGridTest, PlaceOfGivesTheLeftColumnAndTopRow)
{
    Drop(FloorType::Ring, 4);
    int shield = Drop(FloorType::Shield, 4);
    std::optional<TrayGrid::Place> place = grid.PlaceOf(shield);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->column, 4);
    // The ring lies on row 6 and the shield is two rows tall, so it covers rows 4 and 5 and its
    // top row is 4.
    EXPECT_EQ(place->row, 4);
    // The weapon was made but never entered, so it has an id and no place.
    EXPECT_FALSE(grid.PlaceOf(Make(FloorType::Ring).id).has_value());
}
