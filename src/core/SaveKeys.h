#pragma once
// Every key the game saves, with the kind it reads it as and whether it holds idle income:
// the one list the owners take their keys from, and the prefs command (to store a typed-in
// value so that the game reads it back), the soak checker, the simulation timeline and the
// save's commit rule read.

#include "core/GameTypes.h"
#include "engine/PreferenceStore.h"

#include <optional>
#include <string>
#include <string_view>

class SaveKeys {
public:
    // Fixed keys (owner in brackets).
    static constexpr const char* COIN = "Coin";                          ///< text of a double (coins)
    static constexpr const char* CURRENT_FACTORY_ID = "CurrentFactoryID"; ///< int (factory manager)
    static constexpr const char* IS_ON_TEACH = "IsOnTeach";               ///< int (the factory view, tutorial)
    static constexpr const char* MINE = "Mine";                           ///< int (mine level)
    static constexpr const char* MINER_LEVEL = "MinerLevel";              ///< int (mine)
    static constexpr const char* MINECAR = "Minecar";                     ///< int (minecars)
    static constexpr const char* MELTING_LEVEL = "MeltingLevel";          ///< int (furnace)
    static constexpr const char* MELTING_NUM = "MeltingNum";              ///< int (furnace's ore stock)
    static constexpr const char* LEVEL = "Level";                         ///< int (player's progress)
    static constexpr const char* EXP = "EXP";                             ///< float (player's progress)
    static constexpr const char* GET_MOST = "GetMost";                    ///< int 0/1 (order book)
    static constexpr const char* OWED_COIN = "OwedCoin";                  ///< text of a double (owed payout)
    static constexpr const char* OWED_EXP = "OwedEXP";                    ///< float (owed payout)
    static constexpr const char* SOUND_ON = "SoundOn";                    ///< int 0/1 (player's settings)
    static constexpr const char* MUSIC_ON = "MusicOn";                    ///< int 0/1 (player's settings)
    static constexpr const char* VIBRATION_ON = "VibrationOn";            ///< int 0/1 (player's settings)
    /// int 0/1: the window's battery saver (player's settings; read by the window front end
    /// below the game, which spells the key itself).
    static constexpr const char* BATTERY_SAVER = "BatterySaver";
    static constexpr const char* TEACH_PANEL = "TeachPanel";              ///< int 0/1 (main screen, tutorial)
    static constexpr const char* LAST_RUN_TIME = "LastRunTime"; ///< text of whole seconds since 1970 (time away)

    // Keys made from a name (all int but the slot's order, a string).
    /// A floor's level: "Floor_" + the weapon type's name.
    static std::string Floor(std::string_view typeName);
    /// A slot's order, "id,quantity,experience,coins": "OrderId_" + slot.
    static std::string OrderSlot(int slot);
    /// A slot's delivered count: "OrderId_" + slot + "GetNum".
    static std::string OrderSlotGetNum(int slot);
    /// A floor view's waiting ingot count: object name + "_" + type name + "_GetNum".
    static std::string FloorGetNum(std::string_view objectName, FloorType type);

    /// The kind of a key the game uses, or nothing for any other key.
    static std::optional<engine::PreferenceKind> KindOf(std::string_view key);
    /// Whether the game keeps a number as text under `key` (the coin total, the coins owed,
    /// the last-run time).
    static bool HoldsNumberText(std::string_view key);
    /// Whether `key` holds what the factory earns by itself (the coins, the furnace's and
    /// the floors' counts, an order's delivered count) or the last-run time written beside
    /// it: such changes are saved at most once a game second, every other one in its frame.
    static bool IsIdleIncome(std::string_view key);

private:
    static bool IsWeaponName(std::string_view name);
    static bool IsSlotIndex(std::string_view text);
};
