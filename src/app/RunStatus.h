#pragma once
// One look at a run for its console reports: the game time, the coins, the player's level,
// each floor's level and the tally's counts. Read() is the one place these reports read the
// game's progress.

#include <string>
#include <vector>

class PlayTally;

struct RunStatus {
    double gameTime = 0.0;
    double coins = 0.0;
    int level = 1;
    /// Levels by floor type, in FloorType order; 0 where not built.
    std::vector<int> floors;
    long long ordersCompleted = 0;
    long long weaponsSold = 0;
    long long weaponsDelivered = 0;

    /// The game as it stands now, with the counts of `tally`.
    static RunStatus Read(double gameTime, const PlayTally& tally);
    /// A game time as "H:MM:SS" (to the nearest second).
    static std::string Clock(double seconds);

    int FloorsBuilt() const;
    /// Every floor type's floor stands.
    bool AllFloorsBuilt() const;
    int HighestFloorLevel() const;
    /// The coins in the game's short form ("12K").
    std::string CoinsText() const;
    /// The built floors with their levels, "Sword 12, Axe 3", or "none".
    std::string FloorsText() const;
    /// The status line: "0:12:00  coins 12K  level 7  floors Sword 12, Axe 3  orders 45".
    std::string Line() const;
};
