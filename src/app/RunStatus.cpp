#include "app/RunStatus.h"

#include "app/PlayTally.h"
#include "app/SaveGlance.h"
#include "core/GameTypes.h"
#include "core/SaveKeys.h"
#include "core/ToolMgr.h"
#include "factory/CurrencyMgr.h"
#include "model/PlayerProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

/// Digits before the game's short form takes a unit (as its earnings pop-ups show coins).
constexpr int COIN_UNIT_DIGITS = 3;

std::string FloorName(int floor) { return ToString(static_cast<FloorType>(floor)); }

} // namespace

RunStatus RunStatus::Read(double gameTime, const PlayTally& tally)
{
    RunStatus status;
    status.gameTime = gameTime;
    status.coins = CurrencyMgr::Instance().Coin();
    status.level = PlayerProgress::Instance().Level();
    for (int floor = 0; floor < FLOORS; ++floor) {
        status.floors[static_cast<size_t>(floor)] = SaveGlance::Int(SaveKeys::Floor(FloorName(floor)), 0);
    }
    status.ordersCompleted = tally.OrdersCompleted();
    status.weaponsSold = tally.WeaponsSold();
    status.weaponsDelivered = tally.WeaponsDelivered();
    return status;
}

std::string RunStatus::Clock(double seconds)
{
    const long long whole = std::isfinite(seconds) && seconds > 0.0 ? std::llround(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

int RunStatus::FloorsBuilt() const
{
    return static_cast<int>(std::count_if(floors.begin(), floors.end(), [](int floor) { return floor > 0; }));
}

int RunStatus::HighestFloorLevel() const { return *std::max_element(floors.begin(), floors.end()); }

std::string RunStatus::CoinsText() const { return ToolMgr::Instance().ACNumToRound(coins, COIN_UNIT_DIGITS); }

std::string RunStatus::FloorsText() const
{
    std::string text;
    for (int floor = 0; floor < FLOORS; ++floor) {
        const int floorLevel = floors[static_cast<size_t>(floor)];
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
