/*
 * Binds the shared enumerations to their name tables. A value's number is its index in the table,
 * so the two must stay in the same order.
 */
#include "core/GameTypes.h"

#include "core/EnumNames.h"

std::string ToString(FloorType type) { return EnumNames::Name(FLOOR_TYPE_NAMES, static_cast<int>(type)); }
std::string ToString(BuildType type) { return EnumNames::Name(BUILD_TYPE_NAMES, static_cast<int>(type)); }
std::string ToString(GameState state) { return EnumNames::Name(GAME_STATE_NAMES, static_cast<int>(state)); }

std::optional<FloorType> ParseFloorType(std::string_view text)
{
    auto value = EnumNames::Parse(FLOOR_TYPE_NAMES, text);
    // Decimal text is cast as it stands, so "9" gives a FloorType of 9, which has no name.
    return value ? std::optional<FloorType>(static_cast<FloorType>(*value)) : std::nullopt;
}

std::optional<BuildType> ParseBuildType(std::string_view text)
{
    auto value = EnumNames::Parse(BUILD_TYPE_NAMES, text);
    return value ? std::optional<BuildType>(static_cast<BuildType>(*value)) : std::nullopt;
}
