#include "factory/SteadyIncome.h"

#include "core/LocalSave.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "factory/CurrencyMgr.h"
#include "game/Launch.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMelt.h"
#include "support/GameTest.h"

#include <string>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Floors = std::vector<SteadyIncome::Floor>;

class SteadyIncomeRules : public GameTest {
protected:
    SteadyIncomeRules() { RefDataMgr::Instance().InitBasic(); }
};

TEST_F(SteadyIncomeRules, NoFloorEarnsNothing) { EXPECT_EQ(SteadyIncome::PerSecond({}, {}), 0.0); }

TEST_F(SteadyIncomeRules, TheSlowestLinkSetsTheRateAndTheFurnaceSharesItsIngotsEqually)
{
    SteadyIncome::Chain fastChain;
    fastChain.mine = 3;
    fastChain.miners = 20;
    fastChain.minecar = 20;
    fastChain.furnace = 10;
    const double furnace = SteadyIncome::FurnaceRate(fastChain);
    ASSERT_DOUBLE_EQ(furnace, 1.0 / RefMelt::cacheMap.At(10).waitTime);
    ASSERT_GT(SteadyIncome::MineAndTrainRate(fastChain), furnace);

    // One slow floor: the floor sets the rate.
    EXPECT_DOUBLE_EQ(SteadyIncome::PerSecond(Floors{{5.0, 10.0}}, fastChain), 2.0);
    // Floors faster than their share of the furnace's ingots: each forges its share.
    const double share = furnace / 2.0;
    EXPECT_DOUBLE_EQ(SteadyIncome::PerSecond(Floors{{0.01, 10.0}, {0.01, 30.0}}, fastChain), share * 40.0);
    // A slow floor does not pass its surplus share on: the furnace deals in turn.
    EXPECT_DOUBLE_EQ(SteadyIncome::PerSecond(Floors{{0.01, 10.0}, {100.0, 30.0}}, fastChain),
                     share * 10.0 + 0.01 * 30.0);

    // The level-1 chain is slower than the furnace at level 10 and bounds the same floors.
    SteadyIncome::Chain slowChain = fastChain;
    slowChain.mine = 1;
    slowChain.miners = 1;
    slowChain.minecar = 1;
    const double mined = SteadyIncome::MineAndTrainRate(slowChain);
    ASSERT_LT(mined, furnace);
    EXPECT_DOUBLE_EQ(SteadyIncome::PerSecond(Floors{{0.01, 10.0}}, slowChain), mined * 10.0);
}

TEST_F(SteadyIncomeRules, TheTrainHoldsTenPiecesALevelInCartsOfFifty)
{
    SteadyIncome::Chain chain;
    for (auto [level, capacity] : {std::pair{0, 0}, std::pair{1, 10}, std::pair{5, 50}, std::pair{6, 60},
                                   std::pair{20, 200}, std::pair{25, 200}}) {
        chain.minecar = level;
        EXPECT_EQ(SteadyIncome::TrainCapacity(chain), capacity) << level;
    }
    chain.minecarMaxLevel = 0;  // no minecar line in the tables: no train, nothing carried
    EXPECT_EQ(SteadyIncome::TrainCapacity(chain), 0);
    EXPECT_EQ(SteadyIncome::MineAndTrainRate(chain), 0.0);
}

/// A saved factory run headless for 30 game minutes with no order open: every weapon sold.
struct Factory {
    const char* name;
    std::vector<std::pair<const char*, int>> levels;
};

void PrintTo(const Factory& factory, std::ostream* out) { *out << factory.name; }

/// At the headless game's frame time: at 1/30 s frames the full factory earns less, as the
/// train unloads at most one piece a frame (the worked-out rate assumes 60 frames a second).
class SteadyIncomeAgainstTheGame : public GameTest, public ::testing::WithParamInterface<Factory> {};

TEST_P(SteadyIncomeAgainstTheGame, TheWorkedOutRateIsWithinTenPercentOfHalfAnHourOfPlay)
{
    const Factory& factory = GetParam();
    constexpr float dt = 1.0f / 60.0f;
    LocalSave::SetBool("IsOnTeach", false);
    for (const auto& [key, level] : factory.levels) {
        LocalSave::SetInt(key, level);
    }
    Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
    Run(1, dt);
    const double rate = SteadyIncome::Current();
    const double start = CurrencyMgr::Instance().Coin();
    constexpr float HALF_HOUR = 1800.0f;
    RunSeconds(HALF_HOUR, dt);
    const double earned = CurrencyMgr::Instance().Coin() - start;
    ASSERT_GT(earned, 0.0);
    EXPECT_NEAR(rate * HALF_HOUR, earned, 0.1 * earned) << factory.name << ": " << rate << " coins/s worked out, "
                                                          << earned / HALF_HOUR << " earned";
}

const Factory FACTORIES[] = {
    {"one floor at level 1", {{"Floor_Sword", 1}}},
    {"three floors mixed",
     {{"Floor_Sword", 12}, {"Floor_Axe", 6}, {"Floor_Shield", 1}, {"Mine", 2}, {"MinerLevel", 8}, {"Minecar", 7},
      {"MeltingLevel", 4}}},
    {"the full end game",
     {{"Floor_Sword", 20}, {"Floor_Axe", 20}, {"Floor_Shield", 20}, {"Floor_Dagger", 20}, {"Floor_Ring", 20},
      {"Mine", 3}, {"MinerLevel", 20}, {"Minecar", 20}, {"MeltingLevel", 10}}},
};

INSTANTIATE_TEST_SUITE_P(Factories, SteadyIncomeAgainstTheGame, ::testing::ValuesIn(FACTORIES));

} // namespace
