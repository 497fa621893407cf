#include "core/CoinText.h"

#include "core/NumberText.h"
#include "core/ToolMgr.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

/// Counts of more digits than this are shortened with unit suffixes.
constexpr int COIN_DIGITS = 10;

/// The whole part of a count below 10^COIN_DIGITS in plain digits (never an exponent).
std::string WholeText(double value)
{
    std::array<char, 32> digits{};
    auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), std::trunc(value),
                                      std::chars_format::fixed, 0);
    return error == std::errc() ? std::string(digits.data(), end) : "0";
}

} // namespace

std::string CoinText::Format(double coins, bool keepFraction)
{
    if (std::isnan(coins)) {
        return "0";
    }
    if (coins < 0.0) {
        const std::string magnitude = Format(-coins, keepFraction);
        return magnitude == "0" ? magnitude : "-" + magnitude;
    }
    const double limit = std::pow(10.0, COIN_DIGITS);
    int units = 0;
    while (coins >= limit && std::isfinite(coins) && units < ToolMgr::Instance().UnitCount()) {
        coins /= 1000.0;
        ++units;
    }
    if (units > 0) {
        return WholeText(coins) + ToolMgr::Instance().GetUnit(units);
    }
    return keepFraction && coins != std::trunc(coins) ? NumberText::FormatDouble(coins) : WholeText(coins);
}
