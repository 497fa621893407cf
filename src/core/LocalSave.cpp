/*
 * Reads and writes saved values by key through the engine's preference store, and copes with rows
 * of another kind than the one asked for. The typed getters meet in Read: a missing key gives the
 * default silently, a good row of the right kind gives its value, and the rest goes to
 * ReadOtherKind, which tries the row's text. The getters do not rewrite such a row, so its warning
 * comes back with every read until the key is set.
 */
#include "core/LocalSave.h"

#include "core/NumberText.h"
#include "core/ShownText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <string>
#include <type_traits>

namespace {

engine::PreferenceStore& Store() { return engine::Engine::Instance().Preferences(); }

// Text is the common ground between kinds. A stored float 3.0 becomes "3" and can be read as an
// int, while 2.5 becomes "2.5", which an int read refuses.
std::string TextOf(const engine::PreferenceValue& value)
{
    if (const int* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        return NumberText::FormatFloat(*real);
    }
    return std::get<std::string>(value);
}

/// `text` as a V when the whole text, without blanks, is one.
template <typename V>
std::optional<V> ParseExactly(const std::string& text)
{
    // The number parsers accept blanks around a number, so " 12" has to be refused before they see
    // it. The test also covers strings: a bad row's text with blanks at either end counts as
    // absent.
    if (NumberText::Trim(text).size() != text.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_same_v<V, int>) {
        return NumberText::ParseInt(text);
    } else if constexpr (std::is_same_v<V, float>) {
        return NumberText::ParseFloat(text);
    } else {
        return text;
    }
}

// Wraps a default V in a PreferenceValue and asks for its kind, so no second list of types and
// kinds has to be kept in step here.
template <typename V>
engine::PreferenceKind KindOfType()
{
    return engine::KindOf(engine::PreferenceValue(V{}));
}

/// A row stored under another kind than the one read, or a bad row: its text is taken when
/// it reads exactly as a V, else the key counts as absent. Either way it is said once per read.
template <typename V>
V ReadOtherKind(std::string_view key, const engine::PreferenceEntry& row, V defaultValue)
{
    std::string storedKind = row.badKind.value_or(std::string(engine::KindName(engine::KindOf(row.value))));
    std::string text = TextOf(row.value);
    std::string wanted(engine::KindName(KindOfType<V>()));
    std::string stored = "Save key \"" + std::string(key) + "\" holds " + storedKind + " \"" + ShownText::Of(text) + "\"";
    if (std::optional<V> parsed = ParseExactly<V>(text)) {
        engine::Log::Warning(stored + ": read as " + wanted + " " + TextOf(engine::PreferenceValue(*parsed)));
        return *parsed;
    }
    engine::Log::Warning(stored + ", which is not " + (wanted == "int" ? "an " : "a ") + wanted +
                         ": treated as absent, the default \"" + TextOf(engine::PreferenceValue(defaultValue)) +
                         "\" used");
    return defaultValue;
}

template <typename V>
V Read(std::string_view key, V defaultValue)
{
    std::optional<engine::PreferenceEntry> row = Store().Find(key);
    if (!row) {
        return defaultValue;
    }
    // A matching type is not enough: a row marked bad goes to ReadOtherKind even when its value
    // already is a V.
    if (const V* value = std::get_if<V>(&row->value); value != nullptr && !row->Bad()) {
        return *value;
    }
    return ReadOtherKind<V>(key, *row, std::move(defaultValue));
}

} // namespace

int LocalSave::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue); }
// The type's name is the save key, so changing an entry of BUILD_TYPE_NAMES would cut off the
// values already saved under it.
int LocalSave::GetInt(BuildType key, int defaultValue) { return GetInt(ToString(key), defaultValue); }
void LocalSave::SetInt(std::string_view key, int value) { Store().Set(key, value); }
void LocalSave::SetInt(BuildType key, int value) { SetInt(ToString(key), value); }
float LocalSave::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }
void LocalSave::SetFloat(std::string_view key, float value) { Store().Set(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue)
{
    return Read<std::string>(key, std::string(defaultValue));
}

void LocalSave::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }
bool LocalSave::GetBool(std::string_view key, bool defaultValue)
{
    // The default travels as 0 or 1, so a missing key passes the flag check below without a
    // warning.
    const int value = GetInt(key, defaultValue ? 1 : 0);
    if (value != 0 && value != 1) {
        engine::Log::Warning("Stored " + std::string(key) + " = " + std::to_string(value) +
                             " is not a flag (0 or 1); it reads as 0");
    }
    // Only 1 is true. A stored 2 gives false even when the default is true, because the key does
    // exist.
    return value == 1;
}
void LocalSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool LocalSave::HasKey(std::string_view key) { return Store().Has(key); }
void LocalSave::DeleteAll() { Store().DeleteAll(); }

void LocalSave::SaveAtFrameEnd() { engine::Engine::Instance().Preferences().WriteAtFrameEnd(); }
