#pragma once
// Ids and enumerations shared across the game, with their one name table each.
// The names double as save keys, asset names and analytics keys: spelled exactly.

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// Weapon type of a floor and of a weapon. A shipped floor's id equals its type's value.
/// The types before `empty` are those of refdata/floortypes.json, in its order, with the
/// names of FLOOR_TYPE_NAMES (RefFloorType refuses a description that differs).
enum class FloorType : int { Sword = 0, Axe = 1, Shield = 2, Dagger = 3, Ring = 4, empty = 5 };

/// Upgradeable building lines; the floor lines come first, one per floor type, in its order.
enum class BuildType : int {
    Sword = 0, Axe = 1, Shield = 2, Dagger = 3, Ring = 4,
    Mine = 5, Miners = 6, Minecar = 7, Meltingfurnace = 8
};

/// The floor lines come first: every line before the mine is a floor.
constexpr bool IsFloorLine(BuildType type) { return type < BuildType::Mine; }

enum class GameState : int { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

/// A floor's highest level.
inline constexpr int MAX_FLOOR_LEVEL = 20;

/// Number of names of GameState: how many window groups a state switch closes.
inline constexpr int GAME_STATE_COUNT = 5;

inline constexpr std::array<std::string_view, 6> FLOOR_TYPE_NAMES = {
    "Sword", "Axe", "Shield", "Dagger", "Ring", "empty"};
inline constexpr std::array<std::string_view, 9> BUILD_TYPE_NAMES = {
    "Sword", "Axe", "Shield", "Dagger", "Ring", "Mine", "Miners", "Minecar", "Meltingfurnace"};
inline constexpr std::array<std::string_view, 5> GAME_STATE_NAMES = {
    "None", "Loading", "Main", "Battle", "GameOver"};

/// The name of a value; a value without a name gives its decimal number.
std::string ToString(FloorType type);
std::string ToString(BuildType type);
std::string ToString(GameState state);

/// Parses a name ignoring letter case, or a decimal number; nothing when neither matches.
std::optional<FloorType> ParseFloorType(std::string_view text);
std::optional<BuildType> ParseBuildType(std::string_view text);
