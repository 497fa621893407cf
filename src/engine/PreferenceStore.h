#pragma once
// A key-value store of ints, floats and strings: the game's only persistence.
// Every Set is written through at once. Two implementations: SqlitePreferenceStore
// (a file) and MemoryPreferenceStore (tests, --memory-save).

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

enum class PreferenceKind { Int, Float, String };

/// "int", "float" or "string".
std::string_view KindName(PreferenceKind kind);
std::optional<PreferenceKind> ParseKind(std::string_view name);
PreferenceKind KindOf(const PreferenceValue& value);

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;
    /// Set for a bad row (a value that does not fit its stored kind, or a kind the store
    /// does not know): the kind as stored. `value` then holds the stored value's text.
    std::optional<std::string> badKind = std::nullopt;

    bool Bad() const { return badKind.has_value(); }
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    /// The value under `key`; nothing when the key is absent or its row is bad.
    std::optional<PreferenceValue> Get(std::string_view key) const;
    /// The row under `key` as stored, bad rows included.
    virtual std::optional<PreferenceEntry> Find(std::string_view key) const = 0;
    virtual void Set(std::string_view key, const PreferenceValue& value) = 0;
    /// Whether a row exists under `key`, a bad one included.
    virtual bool Has(std::string_view key) const = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Every entry, bad rows included, in key order.
    virtual std::vector<PreferenceEntry> List() const = 0;
    /// Writes again the changes that could not be written when they were made (a store
    /// keeps them in memory meanwhile); true when nothing is left unsaved.
    virtual bool WriteUnsaved() { return true; }
};

} // namespace engine
