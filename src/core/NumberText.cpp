/*
 * Converts numbers to text and back with to_chars and from_chars, which ignore the locale. One
 * template formats and one parses; the public methods only choose the type. That choice matters: a
 * float is formatted as a float, so 0.1f gives "0.1" and not the longer digits of the same value
 * as a double.
 */
#include "core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

/// Whole numbers below this magnitude are written with all their digits (15 significant
/// digits at most); beyond it the shortest form takes an exponent.
constexpr double PLAIN_WHOLE_LIMIT = 1e15;

template <typename T>
std::string Format(T value)
{
    std::array<char, 64> buffer{};
    const double wide = static_cast<double>(value);
    // 100000.0 is whole and below the limit, so the fixed form writes "100000" where the shortest
    // form would be "1e+05". 12.5 is not whole and takes the shortest form.
    const bool plainWhole = std::isfinite(wide) && std::abs(wide) < PLAIN_WHOLE_LIMIT && std::trunc(wide) == wide;
    auto [end, error] = plainWhole
        ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        return "0";
    }
    return std::string(buffer.data(), end);
}

/// Drops one leading '+', which from_chars does not accept.
std::string_view WithoutPlus(std::string_view text)
{
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars refuses it instead of reading
    // -5.
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

template <typename T>
std::optional<T> Parse(std::string_view text)
{
    text = WithoutPlus(NumberText::Trim(text));
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing has to reach the end of the text, so "12.5" is no int; a number too large for T
    // shows up in error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // from_chars accepts "inf" and "nan", so the texts that Format writes for such values are
    // refused here.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::string NumberText::FormatDouble(double value) { return Format(value); }
std::string NumberText::FormatFloat(float value) { return Format(value); }
std::optional<double> NumberText::ParseDouble(std::string_view text) { return Parse<double>(text); }
std::optional<float> NumberText::ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<int> NumberText::ParseInt(std::string_view text) { return Parse<int>(text); }

// Returns a view into the caller's text, which must outlive it; text of blanks alone gives an
// empty view.
std::string_view NumberText::Trim(std::string_view text)
{
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
