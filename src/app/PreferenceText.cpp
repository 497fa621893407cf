/*
 * Turns preference values into text and back. Format() gives the bare value, Line() puts it into a
 * tab-separated row with key and kind, and Parse() reads a text as the kind its caller names,
 * without guessing one.
 */
#include "app/PreferenceText.h"

#include "core/NumberText.h"
#include "core/ShownText.h"

std::string PreferenceText::Format(const engine::PreferenceValue& value)
{
    if (const int* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        return NumberText::FormatFloat(*real);
    }
    // std::get throws if the value holds another type, so a new kind of value needs its own branch
    // above.
    return std::get<std::string>(value);
}

std::string PreferenceText::Line(const engine::PreferenceEntry& entry)
{
    if (entry.Bad()) {
        // A stored kind that parses is a known one, so the fault must lie in the value.
        std::string mark = engine::ParseKind(*entry.badKind) ? "the value is not of its kind" : "unknown kind";
        return entry.key + "\t" + *entry.badKind + "\t" + ShownText::Of(Format(entry.value)) + "\t(bad row: " + mark +
               ")";
    }
    return entry.key + "\t" + std::string(engine::KindName(engine::KindOf(entry.value))) + "\t" +
           ShownText::Of(Format(entry.value));
}

std::optional<engine::PreferenceValue> PreferenceText::Parse(std::string_view text, engine::PreferenceKind kind)
{
    switch (kind) {
    case engine::PreferenceKind::Int:
        if (std::optional<int> number = NumberText::ParseInt(text)) {
            return *number;
        }
        return std::nullopt;
    case engine::PreferenceKind::Float:
        if (std::optional<float> real = NumberText::ParseFloat(text)) {
            return *real;
        }
        return std::nullopt;
    // Strings cannot fail to parse; even an empty text is a value.
    case engine::PreferenceKind::String: return std::string(text);
    }
    return std::nullopt;
}
