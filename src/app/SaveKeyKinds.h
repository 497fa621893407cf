#pragma once
// The kind the game reads each of its save keys with: the one table the prefs command
// uses to store a typed-in value so the game reads it back.

#include "engine/PreferenceStore.h"

#include <optional>
#include <string_view>

class SaveKeyKinds {
public:
    /// The kind of a key the game uses, or nothing for any other key.
    static std::optional<engine::PreferenceKind> KindOf(std::string_view key);
    /// Whether the game keeps a number as text under `key` (the coin total).
    static bool HoldsNumberText(std::string_view key);

private:
    static bool IsWeaponName(std::string_view name);
    static bool IsSlotIndex(std::string_view text);
};
