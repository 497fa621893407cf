#pragma once
// Static facade over the engine's preference store. Booleans are ints (1 true, 0 false);
// keys given as a BuildType use the type's name ("Mine", "Minecar"). A key stored under
// another kind than the one read, or whose row is bad, is taken when its text reads exactly
// as the kind read (with a warning), else it reads as absent (warning, default); the next
// Set of the key writes it with the right kind.

#include "core/GameTypes.h"

#include <string>
#include <string_view>

class LocalSave {
public:
    static int GetInt(std::string_view key, int defaultValue);
    static int GetInt(BuildType key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static void SetInt(BuildType key, int value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();
    /// A player's action changed idle-income keys (coins paid for an order): everything
    /// unwritten is saved when this frame ends, not up to a game second later.
    static void SaveAtFrameEnd();
};
