#pragma once
// The factory's steady sale income: coins per second at its current levels, worked out
// from the tables as if every forged weapon were sold (what the factory earns while the
// player is away, when no order is served).
//
// The chain's throughput in ingots per second is the smallest of what its links pass:
// the miners and the minecar train together (the train leaves only full, so the miners'
// rate and the train's loop are one link), the furnace, and the built floors. The furnace
// deals its ingots to the built floors in turn, so each floor gets an equal share and
// forges at most one weapon per forging time; each weapon sells at its floor's price.
// Nothing is earned before a floor is built.

#include <vector>

class FactoryInfo;

class SteadyIncome {
public:
    /// Levels of the chain's links (save keys "Mine", "MinerLevel", "Minecar", "MeltingLevel").
    struct Chain {
        int mine = 1;
        int miners = 1;
        int minecar = 1;
        int furnace = 1;
        /// The minecar line's highest level (the build table); sets the carts' capacity step.
        int minecarMaxLevel = 20;
    };
    /// One built floor.
    struct Floor {
        double forgeSeconds = 0.0;
        double price = 0.0;
    };

    /// A miner's walk in and out of its tunnel (3.2 units each way at 2 units a second).
    static constexpr double TUNNEL_SECONDS = 3.2;
    /// Seconds from tunnel i's mouth to cart k's waiting point and back (the shipped scene).
    static constexpr double CART_WALK_SECONDS[3][4] = {
        {1.80, 2.70, 3.98, 5.38}, {2.62, 1.77, 1.97, 3.02}, {5.38, 3.98, 2.70, 1.80}};
    /// A miner throws one piece a frame.
    static constexpr double THROW_SECONDS = 1.0 / 60.0;
    /// The train's loop from the mine round the unloading point and back, at its speed.
    static constexpr double LOOP_SECONDS = 6.74;

    /// The chain's levels from the save, the minecar's highest level from `factory`.
    static Chain SavedChain(const FactoryInfo& factory);
    /// The built floors (level above 0) of `factory`, with their forging times and prices.
    static std::vector<Floor> BuiltFloors(const FactoryInfo& factory);
    /// Coins per second of the current factory as saved; 0 without one.
    static double Current();

    /// Coins per second of `floors` fed by `chain`; 0 without a floor.
    static double PerSecond(const std::vector<Floor>& floors, const Chain& chain);
    /// Ore pieces a second the miners dig and carry out (carts always waiting).
    static double MinerRate(const Chain& chain);
    /// Ore pieces a second the miners and the train bring to the furnace.
    static double MineAndTrainRate(const Chain& chain);
    /// Ingots a second the furnace melts while its stock lasts.
    static double FurnaceRate(const Chain& chain);
    /// Pieces the train holds when every active cart is full.
    static int TrainCapacity(const Chain& chain);
};
