/*
 * Converts an order to and from its stored text; Parse cuts the text at its commas, has ParseInt
 * read each piece and gives up at the first bad one.
 */
#include "model/OrderValue.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace {

constexpr size_t FIELD_COUNT = 4;

std::string_view Trim(std::string_view field)
{
    const size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = field.find_last_not_of(" \t");
    return field.substr(first, last - first + 1);
}

std::optional<int> ParseInt(std::string_view field)
{
    field = Trim(field);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what rejects
    // "12x"; a number too large for int sets the error.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<OrderValue> OrderValue::Parse(std::string_view text)
{
    std::array<int, FIELD_COUNT> fields{};
    size_t start = 0;
    for (size_t k = 0; k < FIELD_COUNT; ++k) {
        const size_t comma = text.find(',', start);
        const bool last = k + 1 == FIELD_COUNT;
        // Each field but the last needs a comma after it, and the last must have none: "1,2,3" and
        // "1,2,3,4,5" both fail.
        if (last != (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        const std::optional<int> value = ParseInt(text.substr(start, last ? std::string_view::npos : comma - start));
        if (!value) {
            return std::nullopt;
        }
        fields[k] = *value;
        start = comma + 1;
    }
    if (fields[1] < 1) {
        return std::nullopt;
    }
    return OrderValue{fields[0], fields[1], fields[2], fields[3]};
}

std::string OrderValue::ToString() const { return fmt::format("{},{},{},{}", orderID, needNum, getEXP, getCoin); }
