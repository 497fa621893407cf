#include "core/ShortNumber.h"

#include "core/ToolMgr.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

/// Whole numbers below this are exact in a double; above it only the first 15 digits
/// mean anything (1e33 is stored as 999999999999999946...).
constexpr double EXACT_LIMIT = 1e15;
constexpr int MEANINGFUL_DIGITS = 15;

/// The decimal digits of the whole part of a finite, non-negative value: exact below
/// EXACT_LIMIT, beyond it the value rounded to its meaningful digits, padded with zeros.
std::string WholeDigits(double value)
{
    if (value < EXACT_LIMIT) {
        // Below 2^53 the whole part is exactly a 64-bit count, and printing a count costs a
        // tenth of printing a double.
        std::array<char, 20> count{};
        const auto [end, error] =
            std::to_chars(count.data(), count.data() + count.size(), static_cast<std::uint64_t>(value));
        return error == std::errc() ? std::string(count.data(), end) : "0";
    }
    // A double's whole part has at most 309 digits.
    std::array<char, 320> text{};
    char* first = text.data();
    // "d.dddddddddddddde+XX": the meaningful digits and the power of ten of the first.
    auto [end, error] = std::to_chars(first, first + text.size(), value, std::chars_format::scientific,
                                      MEANINGFUL_DIGITS - 1);
    const std::string scientific(first, error == std::errc() ? end : first);
    const size_t exponentAt = scientific.find('e');
    if (exponentAt == std::string::npos) {
        return "0";
    }
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, exponentAt - 2);
    const size_t length = static_cast<size_t>(std::stoi(scientific.substr(exponentAt + 1))) + 1;
    digits.resize(length, '0');
    return digits;
}

/// Shortens the digits of a count of at least PLAIN_LIMIT: cut to FIGURES significant
/// figures by groups of three, the largest unit with a suffix first.
std::string Shorten(std::string_view digits)
{
    const ToolMgr& tools = ToolMgr::Instance();
    const int length = static_cast<int>(digits.size());
    int units = (length - 1) / 3;
    if (units > tools.UnitCount()) {
        units = tools.UnitCount();
    }
    const auto whole = static_cast<size_t>(length - 3 * units);
    std::string text(digits.substr(0, whole));
    if (whole < static_cast<size_t>(ShortNumber::FIGURES) && units > 0) {
        text += '.';
        text += digits.substr(whole, static_cast<size_t>(ShortNumber::FIGURES) - whole);
    }
    text += tools.GetUnit(units);
    return text;
}

} // namespace

std::string ShortNumber::Format(double value)
{
    if (std::isnan(value)) {
        return "0";
    }
    if (std::isinf(value)) {
        return value > 0.0 ? "inf" : "-inf";
    }
    if (value < 0.0) {
        const std::string magnitude = Format(-value);
        return magnitude == "0" ? magnitude : "-" + magnitude;
    }
    const std::string digits = WholeDigits(value);
    return value < PLAIN_LIMIT ? digits : Shorten(digits);
}
