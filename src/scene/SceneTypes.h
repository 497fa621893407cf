#pragma once
// Ids and enumerations of the production chain's scene side, so other files include them
// cheaply.

#include <array>
#include <cstddef>
#include <string_view>

/// One miner's state; the tunnel's state machine.
enum class MinerState : int { Close = 0, Mining = 1, MoveOut = 2, MoveToCar = 3, MoveIn = 4, Wait = 5, Send = 6 };

/// One minecar's state.
enum class MinecarState : int { Hide = 0, Wait = 1, Move = 2, Stop = 3, Fall = 4, Full = 5 };

/// Straight-move direction of a mover, in world space: Up +z, Down -z, Left -x, Right +x.
enum class MoveDir : int { Up = 0, Down = 1, Left = 2, Right = 3 };

/// Whether a scene-side object is bound and in use.
enum class ItemState : int { None = 0, InUse = 1 };

/// Pool folder of the raw ore pieces thrown by miners and minecars.
inline constexpr std::string_view ROW_ORE_PATH = "RowOre";
/// Pool names of the raw ore pieces, "Ore" + 1 … 8.
inline constexpr std::array<std::string_view, 8> ROW_ORE_NAMES = {"Ore1", "Ore2", "Ore3", "Ore4",
                                                                  "Ore5", "Ore6", "Ore7", "Ore8"};
/// Idle pieces an ore pool is filled to when it runs low. The kind of each piece is random,
/// so the most pieces of one kind in use at once keeps creeping up (13 in an hour of the
/// full factory); with this margin a pool gets its size at its first use and keeps it.
inline constexpr size_t ROW_ORE_POOL_RESERVE = 16;
