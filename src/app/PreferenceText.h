#pragma once
// Preference values as the command line shows and takes them: ints in decimal, floats in
// the shortest text that reads back exactly (point as decimal separator), strings as they are.

#include "engine/PreferenceStore.h"

#include <optional>
#include <string>
#include <string_view>

class PreferenceText {
public:
    static std::string Format(const engine::PreferenceValue& value);
    /// "key<TAB>kind<TAB>value" (a long value cut, with its size: ShownText); a bad row shows
    /// its stored kind and text and a fourth column "(bad row: ...)".
    static std::string Line(const engine::PreferenceEntry& entry);
    /// The value of `text` as `kind`, or nothing when it does not parse as that kind.
    static std::optional<engine::PreferenceValue> Parse(std::string_view text, engine::PreferenceKind kind);
};
