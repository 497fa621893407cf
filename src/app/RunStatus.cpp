/*
 * Takes a snapshot of the game's singletons, the floor levels in the save and the run's tally,
 * then formats it as text. After Read the numbers no longer follow the game, although the coin
 * text still goes through ToolMgr.
 */
#include "app/RunStatus.h"

#include "app/PlayTally.h"
#include "app/SaveGlance.h"
#include "core/GameTypes.h"
#include "core/SaveKeys.h"
#include "core/ToolMgr.h"
#include "factory/CurrencyMgr.h"
#include "model/PlayerProgress.h"
#include "refdata/RefFloorType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

/// Digits before the game's short form takes a unit (as its earnings pop-ups show coins).
constexpr int COIN_UNIT_DIGITS = 3;

// The index is cast straight to the enum, so the floor data must list its floors in the enum's
// order or levels appear under the wrong names.
std::string FloorName(size_t floor) { return ToString(static_cast<FloorType>(floor)); }

} // namespace

RunStatus RunStatus::Read(double gameTime, const PlayTally& tally)
{
    RunStatus status;
    status.gameTime = gameTime;
    status.coins = CurrencyMgr::Instance().Coin();
    status.level = PlayerProgress::Instance().Level();
    for (const RefFloorType& type : RefFloorType::All()) {
        // A floor without a saved level reads as 0, which the methods below treat as not built.
        status.floors.push_back(SaveGlance::Int(SaveKeys::Floor(type.name), 0));
    }
    status.ordersCompleted = tally.OrdersCompleted();
    status.weaponsSold = tally.WeaponsSold();
    status.weaponsDelivered = tally.WeaponsDelivered();
    return status;
}

std::string RunStatus::Clock(double seconds)
{
    // Negative, infinite and NaN times become 0, as llround has no usable result for the last two.
    // Rounding comes before the split, so 59.6 gives 0:01:00 and never a 60 in the seconds.
    const long long whole = std::isfinite(seconds) && seconds > 0.0 ? std::llround(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

int RunStatus::FloorsBuilt() const
{
    return static_cast<int>(std::count_if(floors.begin(), floors.end(), [](int floor) { return floor > 0; }));
}

// With no floors loaded the two counts would both be 0, so the empty case is excluded explicitly.
bool RunStatus::AllFloorsBuilt() const { return !floors.empty() && FloorsBuilt() == static_cast<int>(floors.size()); }

int RunStatus::HighestFloorLevel() const
{
    return floors.empty() ? 0 : *std::max_element(floors.begin(), floors.end());
}

std::string RunStatus::CoinsText() const { return ToolMgr::Instance().ACNumToRound(coins, COIN_UNIT_DIGITS); }

std::string RunStatus::FloorsText() const
{
    std::string text;
    for (size_t floor = 0; floor < floors.size(); ++floor) {
        const int floorLevel = floors[floor];
        if (floorLevel > 0) {
            text += (text.empty() ? "" : ", ") + FloorName(floor) + " " + std::to_string(floorLevel);
        }
    }
    return text.empty() ? "none" : text;
}

std::string RunStatus::Line() const
{
    return Clock(gameTime) + "  coins " + CoinsText() + "  level " + std::to_string(level) + "  floors " +
           FloorsText() + "  orders " + std::to_string(ordersCompleted);
}
