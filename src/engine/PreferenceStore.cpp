/*
 * Maps preference kinds to their stored names and back, and gives typed reads on top of a store's
 * Find.
 */
#include "engine/PreferenceStore.h"

namespace engine {

std::string_view KindName(PreferenceKind kind)
{
    switch (kind) {
    case PreferenceKind::Int: return "int";
    case PreferenceKind::Float: return "float";
    case PreferenceKind::String: return "string";
    }
    return "string";
}

// Matches exactly, case included; an unknown name gives nothing, so the caller can tell it from a
// string.
std::optional<PreferenceKind> ParseKind(std::string_view name)
{
    if (name == "int") {
        return PreferenceKind::Int;
    }
    if (name == "float") {
        return PreferenceKind::Float;
    }
    if (name == "string") {
        return PreferenceKind::String;
    }
    return std::nullopt;
}

PreferenceKind KindOf(const PreferenceValue& value)
{
    if (std::holds_alternative<int>(value)) {
        return PreferenceKind::Int;
    }
    if (std::holds_alternative<float>(value)) {
        return PreferenceKind::Float;
    }
    return PreferenceKind::String;
}

std::optional<PreferenceValue> PreferenceStore::Get(std::string_view key) const
{
    std::optional<PreferenceEntry> entry = Find(key);
    // A bad row holds its value as text, which would otherwise pass for a real string preference.
    if (!entry || entry->Bad()) {
        return std::nullopt;
    }
    return std::move(entry->value);
}

} // namespace engine
