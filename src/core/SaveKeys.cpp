/*
 * Builds the save keys that contain a name or slot, and works out from a key's text what kind of
 * value it holds. KindOf tries the fixed table first, then the shapes the builder functions
 * produce, so a change to a builder needs the matching change there. IsIdleIncome rests on KindOf
 * for the built keys.
 */
#include "core/SaveKeys.h"

#include <algorithm>

namespace {

using engine::PreferenceKind;

struct FixedKey {
    std::string_view key;
    PreferenceKind kind;
};

// A new fixed key needs a row here or KindOf gives nothing for it; one that keeps a number as text
// also belongs in HoldsNumberText.
constexpr FixedKey FIXED_KEYS[] = {
    {SaveKeys::COIN, PreferenceKind::String},       {SaveKeys::CURRENT_FACTORY_ID, PreferenceKind::Int},
    {SaveKeys::IS_ON_TEACH, PreferenceKind::Int},   {SaveKeys::MINE, PreferenceKind::Int},
    {SaveKeys::MINER_LEVEL, PreferenceKind::Int},   {SaveKeys::MINECAR, PreferenceKind::Int},
    {SaveKeys::MELTING_LEVEL, PreferenceKind::Int}, {SaveKeys::MELTING_NUM, PreferenceKind::Int},
    {SaveKeys::LEVEL, PreferenceKind::Int},         {SaveKeys::EXP, PreferenceKind::Float},
    {SaveKeys::GET_MOST, PreferenceKind::Int},      {SaveKeys::SOUND_ON, PreferenceKind::Int},
    {SaveKeys::MUSIC_ON, PreferenceKind::Int},      {SaveKeys::VIBRATION_ON, PreferenceKind::Int},
    {SaveKeys::BATTERY_SAVER, PreferenceKind::Int}, {SaveKeys::TEACH_PANEL, PreferenceKind::Int},
    {SaveKeys::LAST_RUN_TIME, PreferenceKind::String},
    {SaveKeys::OWED_COIN, PreferenceKind::String},
    {SaveKeys::OWED_EXP, PreferenceKind::Float},
};

constexpr std::string_view FLOOR_PREFIX = "Floor_";
constexpr std::string_view ORDER_PREFIX = "OrderId_";
constexpr std::string_view GET_NUM = "GetNum";
// Ends with GET_NUM too, which lets IsIdleIncome catch floor view and order slot counts with one
// suffix test.
constexpr std::string_view FLOOR_GET_NUM_SUFFIX = "_GetNum";

} // namespace

std::string SaveKeys::Floor(std::string_view typeName) { return std::string(FLOOR_PREFIX) + std::string(typeName); }

std::string SaveKeys::OrderSlot(int slot) { return std::string(ORDER_PREFIX) + std::to_string(slot); }

std::string SaveKeys::OrderSlotGetNum(int slot) { return OrderSlot(slot) + std::string(GET_NUM); }

std::string SaveKeys::FloorGetNum(std::string_view objectName, FloorType type)
{
    return std::string(objectName) + "_" + ToString(type) + std::string(FLOOR_GET_NUM_SUFFIX);
}

std::optional<PreferenceKind> SaveKeys::KindOf(std::string_view key)
{
    for (const FixedKey& fixed : FIXED_KEYS) {
        if (fixed.key == key) {
            return fixed.kind;
        }
    }
    // A failed match falls through instead of returning, because a floor view's object name may
    // itself begin with "Floor_" and is recognised by its suffix further down.
    if (key.starts_with(FLOOR_PREFIX) && IsWeaponName(key.substr(FLOOR_PREFIX.size()))) {
        return PreferenceKind::Int;
    }
    if (key.starts_with(ORDER_PREFIX)) {
        std::string_view rest = key.substr(ORDER_PREFIX.size());
        if (IsSlotIndex(rest)) {
            return PreferenceKind::String;
        }
        // "OrderId_12GetNum" leaves "12GetNum" here; without the suffix, "12" is a slot index, so
        // the kind is Int.
        if (rest.ends_with(GET_NUM) && IsSlotIndex(rest.substr(0, rest.size() - GET_NUM.size()))) {
            return PreferenceKind::Int;
        }
    }
    // Floor view key: object name + "_" + weapon type + "_GetNum".
    if (key.ends_with(FLOOR_GET_NUM_SUFFIX)) {
        std::string_view head = key.substr(0, key.size() - FLOOR_GET_NUM_SUFFIX.size());
        // The last underscore splits the two names, so the object name may contain underscores
        // itself, while a weapon name with one would not be recognised. An empty object name is
        // refused.
        size_t separator = head.rfind('_');
        if (separator != std::string_view::npos && separator > 0 && IsWeaponName(head.substr(separator + 1))) {
            return PreferenceKind::Int;
        }
    }
    return std::nullopt;
}

bool SaveKeys::HoldsNumberText(std::string_view key)
{
    return key == COIN || key == LAST_RUN_TIME || key == OWED_COIN;
}

bool SaveKeys::IsWeaponName(std::string_view name)
{
    // Every FloorType name but the last, "empty", which no floor forges.
    auto last = FLOOR_TYPE_NAMES.end() - 1;
    // The search stops before "empty", and std::find returns that same end when nothing matches,
    // so "empty" and unknown names both give false.
    return std::find(FLOOR_TYPE_NAMES.begin(), last, name) != last;
}

bool SaveKeys::IsSlotIndex(std::string_view text)
{
    // Accepts only the form std::to_string gives a non-negative slot: "0" and "10" pass, "07" and
    // "-1" do not.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SaveKeys::IsIdleIncome(std::string_view key)
{
    // Listed by name because the suffix test below misses them: none of the three ends with
    // "GetNum".
    if (key == COIN || key == MELTING_NUM || key == LAST_RUN_TIME) {
        return true;
    }
    const std::optional<PreferenceKind> kind = KindOf(key);
    // Asking for the kind first keeps out unknown keys that merely end with "GetNum".
    return kind == PreferenceKind::Int && key.ends_with(GET_NUM);
}
