// The tray model: weapons listed in arrival order, named by id, covering their cells until
// they leave.

#include "model/Tray.h"
#include "support/GameTest.h"

#include <vector>

namespace {

class TrayModel : public GameTest {
protected:
    // The tray is one shared instance, so it is emptied before each test; weapons left from
    // another test would otherwise show up in the lists.
    TrayModel() { Tray::Instance().Reset(); }
    static std::vector<int> ListedIDs()
    {
        std::vector<int> ids;
        for (const WeaponInfo& weapon : Tray::Instance().Weapons()) {
            ids.push_back(weapon.id);
        }
        return ids;
    }
};

} // namespace

TEST_F(TrayModel, ArrivalsAreListedInOrderWithIdsOfTheirOwn)
{
    Tray& tray = Tray::Instance();
    const int ring = tray.Add(FloorType::Ring, 0, 3);
    // The arguments are type, level and column: a level-2 sword in column 3, where it lands on the
    // ring and covers the rows from 5 upwards.
    const int sword = tray.Add(FloorType::Sword, 2, 3);
    EXPECT_NE(ring, TrayGrid::NO_WEAPON);
    EXPECT_NE(ring, sword);
    EXPECT_EQ(ListedIDs(), (std::vector<int>{ring, sword}));
    EXPECT_EQ(tray.Find(sword)->level, 2);
    EXPECT_EQ(tray.Grid().At(3, TrayGrid::ROW_COUNT - 1), ring);
    EXPECT_EQ(tray.Grid().At(3, TrayGrid::ROW_COUNT - 2), sword) << "on top of the ring";
}

TEST_F(TrayModel, AWeaponOffTheListKeepsItsCellsUntilItLeavesTheTray)
{
    Tray& tray = Tray::Instance();
    const int ring = tray.Add(FloorType::Ring, 0, 5);
    const int sword = tray.Add(FloorType::Sword, 1, 5);

    // Leaving takes two steps. Unlist moves the weapon from the list to Leaving while its cells
    // stay covered, so nothing above it falls yet; Free then gives up the cells and lets the sword
    // drop to the floor.
    tray.Unlist(ring);
    EXPECT_FALSE(tray.Listed(ring));
    ASSERT_EQ(tray.Leaving().size(), 1u);
    EXPECT_EQ(tray.Leaving()[0].id, ring);
    EXPECT_EQ(tray.Grid().At(5, TrayGrid::ROW_COUNT - 1), ring) << "still under the sword";

    tray.Free(ring);
    EXPECT_TRUE(tray.Leaving().empty());
    EXPECT_FALSE(tray.Grid().PlaceOf(ring).has_value());
    EXPECT_EQ(tray.Grid().At(5, TrayGrid::ROW_COUNT - 1), sword) << "the sword fell into its place";
}

TEST_F(TrayModel, AMergeTargetRisesOneLevelAndAMergedWeaponLeavesAtOnce)
{
    Tray& tray = Tray::Instance();
    // Daggers are two columns wide, so these lie side by side over columns 0-1 and 2-3, and
    // freeing one does not move the other.
    const int held = tray.Add(FloorType::Dagger, 1, 0);
    const int target = tray.Add(FloorType::Dagger, 1, 2);
    tray.Unlist(held);
    tray.Free(held);
    // The target keeps its id and place while its level goes from 1 to 2. The merged weapon is
    // gone from the list, from Leaving and from the grid.
    tray.LevelUp(target);
    EXPECT_EQ(ListedIDs(), std::vector<int>{target});
    EXPECT_EQ(tray.Find(target)->level, 2);
    EXPECT_TRUE(tray.Leaving().empty());
    EXPECT_EQ(tray.Grid().WeaponIDs(), std::vector<int>{target});
}
