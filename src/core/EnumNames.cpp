/*
 * Turns enumeration values into text and back through a caller's name table, where a name's
 * position is its value. Both directions fall back on decimal digits, so the number that Name
 * writes for a value outside the table can be read again by Parse.
 */
#include "core/EnumNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower takes only unsigned char values and EOF, so a negative char must be
               // converted first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string EnumNames::Name(std::span<const std::string_view> names, int value)
{
    if (value >= 0 && static_cast<size_t>(value) < names.size()) {
        return std::string(names[static_cast<size_t>(value)]);
    }
    return std::to_string(value);
}

std::optional<int> EnumNames::Parse(std::span<const std::string_view> names, std::string_view text)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualsIgnoringCase(names[i], text)) {
            return static_cast<int>(i);
        }
    }
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "3x" stops at the x and gives nothing.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        return number;
    }
    return std::nullopt;
}
