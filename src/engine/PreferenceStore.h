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
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, const PreferenceValue& value) = 0;
    virtual bool Has(std::string_view key) const = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Every entry, in key order.
    virtual std::vector<PreferenceEntry> List() const = 0;
};

} // namespace engine
