/*
 * Estimates income from levels and table rows alone, without running the scene. Current gathers
 * the built floors and the saved levels and passes them to PerSecond, which takes the slower of
 * the ore supply and the furnace, splits it over the floors and prices what each can forge. The
 * rate functions below PerSecond read only their Chain argument and the tables, so they also work
 * for levels that are not saved.
 */
#include "factory/SteadyIncome.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "factory/FactoryInfo.h"
#include "factory/FactoryMgr.h"
#include "factory/FloorInfo.h"
#include "refdata/RefMelt.h"
#include "refdata/RefMiner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The chain's rules, as the scene runs them.
constexpr int BASE_LOAD = 10;
constexpr int BIG_LOAD = 20;
constexpr int BIG_LOAD_LEVEL = 10;
constexpr int FULL_CART = 50;
constexpr int CART_STEP_PIECES = 10;
constexpr int CARTS_AT_MAX_LEVEL = 4;
constexpr double UNLOAD_INTERVAL = 0.1;
constexpr double UNLOAD_LEVEL_STEP = 0.0025;
/// The train unloads a piece on the first frame (at 60 a second) after its interval.
constexpr double FRAME_SECONDS = 1.0 / 60.0;

int Load(const SteadyIncome::Chain& chain) { return chain.miners >= BIG_LOAD_LEVEL ? BIG_LOAD : BASE_LOAD; }

int Tunnels(const SteadyIncome::Chain& chain)
{
    // The upper bound is the number of rows in CART_WALK_SECONDS, so a higher mine level cannot
    // index past the table.
    return std::clamp(chain.mine, 0, static_cast<int>(std::size(SteadyIncome::CART_WALK_SECONDS)));
}

/// The minecar level within its line's range.
int MinecarLevel(const SteadyIncome::Chain& chain)
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds.
    return std::clamp(chain.minecar, 0, std::max(chain.minecarMaxLevel, 0));
}

/// Carts the train runs (one more every step levels); at least the first.
int Carts(const SteadyIncome::Chain& chain)
{
    // A highest level of 20 gives a step of 5, so levels 1 to 5 run one cart and level 6 gives (6
    // + 4) / 5 = 2. The max avoids dividing by zero when the highest level is below 4.
    const int step = std::max(chain.minecarMaxLevel / CARTS_AT_MAX_LEVEL, 1);
    return std::clamp((MinecarLevel(chain) + step - 1) / step, 1, CARTS_AT_MAX_LEVEL);
}

/// A miner's walk from tunnel `tunnel` to a cart and back, averaged over the carts it fills.
double CartWalk(const SteadyIncome::Chain& chain, int tunnel)
{
    const int carts = Carts(chain);
    double sum = 0.0;
    for (int cart = 0; cart < carts; ++cart) {
        sum += SteadyIncome::CART_WALK_SECONDS[tunnel][cart];
    }
    return sum / carts;
}

} // namespace

SteadyIncome::Chain SteadyIncome::SavedChain(const FactoryInfo& factory)
{
    Chain chain;
    chain.mine = LocalSave::GetInt(SaveKeys::MINE, 1);
    chain.miners = LocalSave::GetInt(SaveKeys::MINER_LEVEL, 1);
    chain.minecar = LocalSave::GetInt(SaveKeys::MINECAR, 1);
    chain.furnace = LocalSave::GetInt(SaveKeys::MELTING_LEVEL, 1);
    chain.minecarMaxLevel = factory.GetBuildMaxLevel(BuildType::Minecar);
    return chain;
}

std::vector<SteadyIncome::Floor> SteadyIncome::BuiltFloors(const FactoryInfo& factory)
{
    std::vector<Floor> floors;
    for (const auto& [id, floor] : factory.FloorDic()) {
        if (floor != nullptr && floor->level() > 0) {
            floors.push_back({floor->needTime, floor->gain});
        }
    }
    return floors;
}

double SteadyIncome::Current()
{
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactoryInfo();
    if (factory == nullptr) {
        return 0.0;
    }
    return PerSecond(BuiltFloors(*factory), SavedChain(*factory));
}

double SteadyIncome::PerSecond(const std::vector<Floor>& floors, const Chain& chain)
{
    if (floors.empty()) {
        return 0.0;
    }
    // One ore piece counts as one ingot, so the two rates compare directly.
    const double supply = std::min(MineAndTrainRate(chain), FurnaceRate(chain));
    const double share = supply / static_cast<double>(floors.size());
    double coins = 0.0;
    for (const Floor& floor : floors) {
        // With a share of 0.5 and 4 seconds of forging, a floor makes 0.25 weapons a second; its
        // surplus is not passed to other floors. A forging time of 0 sets no limit.
        const double forged = floor.forgeSeconds > 0.0 ? std::min(share, 1.0 / floor.forgeSeconds) : share;
        coins += forged * floor.price;
    }
    return coins;
}

double SteadyIncome::MinerRate(const Chain& chain)
{
    const RefMiner* miner = RefMiner::cacheMap.Find(chain.miners);
    if (miner == nullptr) {
        return 0.0;
    }
    const int load = Load(chain);
    double rate = 0.0;
    for (int tunnel = 0; tunnel < Tunnels(chain); ++tunnel) {
        // One round is digging, the tunnel, the walk to the carts and one frame per thrown piece;
        // the load divided by that time is one tunnel's rate.
        rate += load / (miner->needTime + TUNNEL_SECONDS + CartWalk(chain, tunnel) + load * THROW_SECONDS);
    }
    return rate;
}

double SteadyIncome::MineAndTrainRate(const Chain& chain)
{
    const double miners = MinerRate(chain);
    const int capacity = TrainCapacity(chain);
    // The rate is a divisor below, and a capacity of 0 (minecar level 0) carries nothing.
    if (miners <= 0.0 || capacity <= 0) {
        return 0.0;
    }
    const double wait = UNLOAD_INTERVAL - MinecarLevel(chain) * UNLOAD_LEVEL_STEP;
    // Rounds the wait up to whole frames: level 10 waits 0.075 s, or 4.5 frames, so a piece leaves
    // every 5 frames.
    const double interval = (std::floor(std::max(wait, 0.0) / FRAME_SECONDS) + 1.0) * FRAME_SECONDS;
    const double away = LOOP_SECONDS + capacity * interval;
    // While the train is away each miner digs on and waits with at most one load.
    const double waiting = std::min(static_cast<double>(Tunnels(chain) * Load(chain)), miners * away);
    const double filling = std::max(0.0, capacity - waiting) / miners;
    // At minecar level 5 of 20, with one tunnel, loads of 10 and 1 piece a second, capacity is 50
    // and the train is away 6.74 + 50 * 0.1 = 11.74 s. Ten pieces wait, 40 more take 40 s, and the
    // rate is 50 / 51.74, about 0.97.
    return capacity / (away + filling);
}

double SteadyIncome::FurnaceRate(const Chain& chain)
{
    const RefMelt* melt = RefMelt::cacheMap.Find(chain.furnace);
    return melt != nullptr && melt->waitTime > 0.0f ? 1.0 / melt->waitTime : 0.0;
}

int SteadyIncome::TrainCapacity(const Chain& chain)
{
    const int step = std::max(chain.minecarMaxLevel / CARTS_AT_MAX_LEVEL, 1);
    const int level = MinecarLevel(chain);
    // With a step of 5, level 7 holds one full cart of 50 plus 2 * 10, so 70 pieces.
    return level / step * FULL_CART + level % step * CART_STEP_PIECES;
}
