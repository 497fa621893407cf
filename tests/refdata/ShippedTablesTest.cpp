// The shipped tables load cleanly, in the fixed order, and meet every invariant the game
// relies on when it looks rows up.

#include "refdata/RefBuild.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefFloorLevel.h"
#include "refdata/RefFloorType.h"
#include "refdata/RefMelt.h"
#include "refdata/RefMiner.h"
#include "refdata/RefOrder.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"
#include "support/GameTest.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads the shipped tables for each test and checks that every row the game's level arithmetic
// leads to is there. The constructor has InitBasic fill the static row maps, and the tests only
// read them. MaxLevel takes the top level of a building from the build table and sets the bounds
// of the level loops, so raising a level there also demands the matching floorlevel, melt or miner
// rows. The floor, order and floorinfo tables are held against the floor types from RefFloorType
// in the same way.
class ShippedTables : public GameTest {
protected:
    // The GameTest base is constructed first, so m_log already records when the tables load; the
    // first test below reads those lines.
    ShippedTables() { RefDataMgr::Instance().InitBasic(); }

    // Takes the first row of the type. A type without a row fails the test and yields 0, so a loop
    // from 1 up to the result simply does not run.
    static int MaxLevel(BuildType type)
    {
        for (const auto& [id, row] : RefBuild::cacheMap) {
            if (row.buildType == type) {
                return row.maxLevel;
            }
        }
        ADD_FAILURE() << "no build row for " << ToString(type);
        return 0;
    }
    // Expects rather than asserts, so one run lists all the missing levels and what needs them.
    static void ExpectFloorLevelRow(int level, const char* why)
    {
        EXPECT_NE(RefFloorLevel::cacheMap.Find(level), nullptr) << "floorlevel row " << level << " (" << why << ")";
    }
};

/// The upgrade window's lines: every floor type's, in their order, then the buildings.
std::vector<BuildType> WindowOrder()
{
    std::vector<BuildType> order;
    for (const RefFloorType& type : RefFloorType::All()) {
        // The cast keeps the number, so this relies on a floor having the same value in FloorType
        // and BuildType.
        order.push_back(static_cast<BuildType>(type.floorType));
    }
    order.insert(order.end(), {BuildType::Mine, BuildType::Miners, BuildType::Minecar, BuildType::Meltingfurnace});
    return order;
}

} // namespace

TEST_F(ShippedTables, LoadInTheFixedOrderWithoutErrors)
{
    // The order of this list is the expected load order. The counts come from the loaded maps and
    // are compared with the counts the loader logged.
    const std::vector<std::pair<std::string, size_t>> tables = {
        {"shop", RefShop::cacheMap.Size()},   {"floor", RefFloor::cacheMap.Size()},
        {"melt", RefMelt::cacheMap.Size()},   {"units", RefUnits::cacheMap.Size()},
        {"order", RefOrder::cacheMap.Size()}, {"build", RefBuild::cacheMap.Size()},
        {"floorlevel", RefFloorLevel::cacheMap.Size()}, {"miner", RefMiner::cacheMap.Size()},
        {"floorinfo", RefFloorInfo::cacheMap.Size()}};
    std::vector<std::string> expected;
    for (const auto& [name, count] : tables) {
        EXPECT_GT(count, 0u) << name;
        expected.push_back("LoadTable:<" + name + "> start ...");
        expected.push_back("LoadTable:<" + name + "> end !!! cnt:" + std::to_string(count));
    }
    // Compares the whole list, so a table loaded out of turn, loaded twice or logging an extra
    // line fails here.
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Info), expected);
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(ShippedTables, BuildRowsFollowTheUpgradeWindowLines)
{
    const std::vector<BuildType> windowOrder = WindowOrder();
    // Must stop the test on a mismatch: the loop indexes windowOrder by position and would run
    // past its end if there were more rows than lines.
    ASSERT_EQ(RefBuild::cacheMap.Size(), windowOrder.size());
    size_t position = 0;
    for (const auto& [id, row] : RefBuild::cacheMap) {
        EXPECT_EQ(row.buildType, windowOrder[position]) << "line " << position;
        ++position;
    }
    for (int floor = 0; floor < RefFloorType::Count(); ++floor) {
        EXPECT_EQ(MaxLevel(static_cast<BuildType>(floor)), 20);
    }
    EXPECT_EQ(MaxLevel(BuildType::Mine), 3) << "one level per tunnel";
    EXPECT_EQ(MaxLevel(BuildType::Miners), 20);
    const int minecarMax = MaxLevel(BuildType::Minecar);
    // Also guards the division below, where a top level under 4 would make minecarMax / 4 zero.
    ASSERT_GE(minecarMax, 4);
    EXPECT_EQ(minecarMax % 4, 0) << "the capacity step MaxLevel / 4 must be whole";
    // Integer division lets 20 to 23 through here, and the remainder check above leaves only 20:
    // 20 / 4 is 5, times 10 is 50.
    EXPECT_EQ(minecarMax / 4 * 10, 50) << "a completed cart holds 50 pieces: the step must be 5 levels";
    // With a top level of 20 this is 19 / 5 + 1, which is 4 carts.
    EXPECT_LE((minecarMax - 1) / (minecarMax / 4) + 1, 5) << "the scene holds at most 5 carts";
    EXPECT_GE(MaxLevel(BuildType::Meltingfurnace), 4) << "at least one star per tier";
}

TEST_F(ShippedTables, FloorLevelHasEveryLookedUpRow)
{
    // Starts at 0 because an unbuilt floor's row is checked too, unlike the building loops, which
    // start at 1.
    for (int level = 0; level <= 20; ++level) {
        ExpectFloorLevelRow(level, "floor level");
    }
    for (int level = 1; level <= MaxLevel(BuildType::Miners); ++level) {
        ExpectFloorLevelRow(level, "miners");
    }
    for (int level = 1; level <= MaxLevel(BuildType::Minecar); ++level) {
        ExpectFloorLevelRow(level, "minecar");
    }
    for (int level = 1; level <= MaxLevel(BuildType::Mine); ++level) {
        // The three mine levels lead to rows 5, 10 and 15.
        ExpectFloorLevelRow(level * 5, "mine level x 5");
    }
    for (int level = 1; level <= MaxLevel(BuildType::Meltingfurnace); ++level) {
        // The product is cut down to a whole number, so level 4 gives 4.8 and needs row 4, while
        // level 18 gives 21.6 and needs row 21, past the floor levels checked above.
        ExpectFloorLevelRow(static_cast<int>(static_cast<float>(level) * 1.2f), "furnace level x 1.2");
    }
    // Compares neighbours from 1 and 2 up to 19 and 20; row 0 is left out of the comparison.
    for (int level = 1; level < 20; ++level) {
        const RefFloorLevel& lower = RefFloorLevel::cacheMap.At(level);
        const RefFloorLevel& higher = RefFloorLevel::cacheMap.At(level + 1);
        EXPECT_LT(higher.NeedSpeed, lower.NeedSpeed) << "forging gets faster at level " << level + 1;
        EXPECT_GT(higher.GetCoin, lower.GetCoin) << "sale price rises at level " << level + 1;
    }
}

TEST_F(ShippedTables, MeltAndMinerCoverEveryLevel)
{
    for (int level = 1; level <= MaxLevel(BuildType::Meltingfurnace); ++level) {
        ASSERT_NE(RefMelt::cacheMap.Find(level), nullptr) << "melt level " << level;
        EXPECT_GT(RefMelt::cacheMap.At(level).waitTime, 0.0f);
    }
    for (int level = 1; level <= MaxLevel(BuildType::Miners); ++level) {
        ASSERT_NE(RefMiner::cacheMap.Find(level), nullptr) << "miner level " << level;
        EXPECT_GT(RefMiner::cacheMap.At(level).needTime, 0.0f);
    }
}

TEST_F(ShippedTables, EveryFloorLinePricesEachStepFromZeroToTwenty)
{
    std::map<BuildType, std::vector<const RefFloorInfo*>> lines;
    for (const auto& [id, row] : RefFloorInfo::cacheMap) {
        lines[row.buildType].push_back(&row);
    }
    const int floors = RefFloorType::Count();
    for (int floor = 0; floor < floors; ++floor) {
        // Indexing creates an empty line for a floor that has no rows, and the size check then
        // reports it.
        const std::vector<const RefFloorInfo*>& line = lines[static_cast<BuildType>(floor)];
        ASSERT_EQ(line.size(), 21u) << ToString(static_cast<BuildType>(floor));
        // Covers steps 1 to 19. The first step, from 0 to 1, and the last, from 19 to 20, are not
        // compared.
        for (int k = 1; k < 19; ++k) {
            EXPECT_GT(line[k + 1]->NeedCoin, line[k]->NeedCoin) << "step " << k + 1;
        }
    }
    // Each floor has its entry by now, so a larger count means some row is priced for a type that
    // is not a floor.
    EXPECT_EQ(static_cast<int>(lines.size()), floors) << "only the floor lines are priced here";
}

TEST_F(ShippedTables, FloorsAreTheWeaponTypesOfFactoryOne)
{
    ASSERT_EQ(static_cast<int>(RefFloor::cacheMap.Size()), RefFloorType::Count());
    // Ids must run from 0 without a gap, and each id doubles as the number of its floor type.
    int expectedId = 0;
    for (const auto& [id, row] : RefFloor::cacheMap) {
        EXPECT_EQ(id, expectedId);
        EXPECT_EQ(row.FloorId, expectedId);
        EXPECT_EQ(static_cast<int>(row.floorType), expectedId);
        EXPECT_EQ(row.FactoryId, 1);
        ++expectedId;
    }
}

TEST_F(ShippedTables, OrdersAreGroupedByFloorAndPayMoreThanSelling)
{
    const RefOrder* tutorial = RefOrder::cacheMap.Find(100);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->needType, FloorType::Sword);
    EXPECT_EQ(tutorial->level, 2);
    EXPECT_EQ(tutorial->needNum, 1);

    int previousId = 0;
    std::set<std::pair<int, int>> typeLevels;
    for (const auto& [id, order] : RefOrder::cacheMap) {
        EXPECT_GT(id, previousId) << "ascending ids";
        previousId = id;
        // Sword is type 0 and owns ids 100 to 199; Ring is type 4 and owns 500 to 599.
        EXPECT_EQ(id / 100, static_cast<int>(order.needType) + 1) << "order " << id << " in its floor's hundred";
        EXPECT_GE(order.level, 2);
        EXPECT_LE(order.level, 5);
        // Asserted because the price per piece below divides by it.
        ASSERT_GT(order.needNum, 0);
        typeLevels.insert({static_cast<int>(order.needType), order.level});
        // Selling the tray weapons the order takes pays GetCoin of row 5 x (level - 1) each.
        const double perPiece = static_cast<double>(order.GetCoin) / order.needNum;
        // An order of level 2 is measured against row 5 and one of level 5 against row 20. If a
        // piece sells for 100 there, the order must pay at least 250 for each.
        const int saleValue = RefFloorLevel::cacheMap.At(5 * (order.level - 1)).GetCoin;
        EXPECT_GE(perPiece, 2.5 * saleValue) << "order " << id;
        EXPECT_GT(order.GetEXP, 0);
    }
    for (int type = 0; type < RefFloorType::Count(); ++type) {
        for (int level = 2; level <= 5; ++level) {
            // The set folds repeated pairs into one, so this asks for at least one order per type
            // and level, not exactly one.
            EXPECT_EQ(typeLevels.count({type, level}), 1u) << "type " << type << " level " << level;
        }
    }
}

TEST_F(ShippedTables, UnitsStartWithThousands)
{
    ASSERT_NE(RefUnits::GetRef(0), nullptr);
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    ASSERT_NE(RefUnits::GetRef(1), nullptr);
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    ASSERT_NE(RefUnits::GetRef(2), nullptr);
    EXPECT_EQ(RefUnits::GetRef(2)->Part, "B");
}
