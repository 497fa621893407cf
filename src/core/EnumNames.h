#pragma once
// Name lookups over an enumeration's name table (names indexed by value from 0).

#include <optional>
#include <span>
#include <string>
#include <string_view>

class EnumNames {
public:
    /// The name of `value`, or its decimal text when the table has no such value.
    static std::string Name(std::span<const std::string_view> names, int value);
    /// Matches ignoring letter case; a decimal number gives that number. Nothing otherwise.
    static std::optional<int> Parse(std::span<const std::string_view> names, std::string_view text);
};
