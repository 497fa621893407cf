/*
 * Looks keys up in the engine's preference store. Stored drops missing and bad rows, then Int and
 * String check the type of what is left.
 */
#include "app/SaveGlance.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

#include <optional>
#include <variant>

namespace {

std::optional<engine::PreferenceValue> Stored(std::string_view key)
{
    std::optional<engine::PreferenceEntry> entry = engine::Engine::Instance().Preferences().Find(key);
    return entry && !entry->Bad() ? std::optional(entry->value) : std::nullopt;
}

} // namespace

int SaveGlance::Int(std::string_view key, int fallback)
{
    std::optional<engine::PreferenceValue> value = Stored(key);
    // The type is tested first because std::get throws on another one; a number stored as text
    // gives the fallback.
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

std::string SaveGlance::String(std::string_view key)
{
    std::optional<engine::PreferenceValue> value = Stored(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}
