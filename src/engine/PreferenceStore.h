#pragma once
// A key-value store of ints, floats and strings: the game's only persistence.
// A change is written at once, or, once GatherUntilFrameEnd() was called, together with
// the frame's other changes when the frame ends; changes of keys let wait (LetWait) are
// gathered longer, up to a given time. A read always sees the latest change.
// Two implementations: SqlitePreferenceStore (a file) and MemoryPreferenceStore (tests,
// --memory-save).

#include <functional>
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
    /// From now on changes are gathered and written together by EndFrame(), not one by one.
    virtual void GatherUntilFrameEnd() {}
    /// The frame ended: writes the changes gathered during it together (nothing when
    /// nothing changed).
    virtual void EndFrame() {}

    /// Says which keys' changes may wait and what `clock` reads the time from: when a
    /// frame ends with only such changes unwritten, they are written once `seconds` have
    /// passed since the oldest of them was made; any other change is written when its
    /// frame ends, together with every waiting one.
    using KeyFilter = std::function<bool(std::string_view key)>;
    virtual void LetWait(KeyFilter mayWait, double seconds, std::function<double()> clock)
    {
        (void)mayWait;
        (void)seconds;
        (void)clock;
    }
    /// Writes everything unwritten when this frame ends, waiting changes included.
    virtual void WriteAtFrameEnd() {}
};

} // namespace engine
