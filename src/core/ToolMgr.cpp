/*
 * Parses hex colours and shortens numbers with the unit suffixes held in m_unitSuffixes. Until
 * SetUnitSuffixes has supplied some, UnitCount() is 0 and ACNumToRound only rounds.
 */
#include "core/ToolMgr.h"

#include "core/NumberText.h"
#include "engine/Log.h"

#include <charconv>
#include <cmath>

namespace {

bool ParseHexByte(std::string_view text, float& out)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
    // The end check rejects a half-valid pair such as "1G", where from_chars succeeds after one
    // digit. The text must hold at least two characters.
    if (error != std::errc() || end != text.data() + 2) {
        return false;
    }
    out = static_cast<float>(value) / 255.0f;
    return true;
}

} // namespace

engine::Color ToolMgr::HexToColor(std::string_view hex) const
{
    engine::Color color(0.0f, 0.0f, 0.0f, 1.0f);
    bool parsed = hex.size() >= 7 && hex[0] == '#' && (hex.size() == 7 || hex.size() == 9);
    // Pairs start at i + 1, past the '#', and i / 2 is the channel; with seven characters the loop
    // ends before channel 3, so alpha stays 1.
    for (size_t i = 0; parsed && i + 1 < hex.size(); i += 2) {
        parsed = ParseHexByte(hex.substr(i + 1, 2), color[static_cast<int>(i / 2)]);
    }
    if (!parsed) {
        engine::Log::Error("Hex " + std::string(hex) + " To Color Failed!");
        return engine::Color(0.0f);
    }
    return color;
}

std::string ToolMgr::ACNumToRound(double num, int unitCount) const
{
    if (!std::isfinite(num)) {
        // Dividing infinity never brings it below the threshold: no unit fits it.
        return NumberText::FormatDouble(num);
    }
    const double threshold = std::pow(10.0, unitCount);
    int units = 0;
    // With unitCount 3, 12345 passes 1000 once, becomes 12.345 and prints as 12 plus the first
    // suffix.
    while (num >= threshold && units < UnitCount()) {
        num /= 1000.0;
        ++units;
    }
    return NumberText::FormatDouble(std::round(num)) + GetUnit(units);
}

std::string ToolMgr::GetUnit(int units) const
{
    return units > 0 && units <= UnitCount() ? m_unitSuffixes[static_cast<size_t>(units - 1)] : std::string();
}
