#pragma once
// Colour parsing and short number texts with unit suffixes ("12A" for 12 345 with the
// units table's first suffix A). The suffixes are handed over when the units table loads,
// so these tools need nothing from the layers above them.

#include "core/Singleton.h"
#include "engine/Color.h"

#include <string>
#include <string_view>
#include <vector>

class ToolMgr : public Singleton<ToolMgr> {
public:
    /// "#RRGGBB" (alpha 1) or "#RRGGBBAA"; anything else logs "Hex <hex> To Color Failed!"
    /// and gives transparent black.
    engine::Color HexToColor(std::string_view hex) const;
    /// Divides by 1000 while num >= 10^unitCount and a larger unit has a suffix, then rounds
    /// half away from zero and appends the unit's suffix. Infinity and not-a-number give
    /// "inf", "-inf" and "nan".
    std::string ACNumToRound(double num, int unitCount) const;
    /// The suffix of unit index `units` (1 = thousands, the units table's key 0); empty
    /// outside the table.
    std::string GetUnit(int units) const;
    /// How many units have a suffix: the largest index GetUnit answers.
    int UnitCount() const { return static_cast<int>(m_unitSuffixes.size()); }
    /// The suffixes of units 1, 2, ... in order.
    void SetUnitSuffixes(std::vector<std::string> suffixes) { m_unitSuffixes = std::move(suffixes); }

private:
    std::vector<std::string> m_unitSuffixes;
};
