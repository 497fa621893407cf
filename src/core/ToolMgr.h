#pragma once
// Colour parsing and short number texts with unit suffixes ("12A" for 12 345 with the
// units table's first suffix A). Holds no state.

#include "core/Singleton.h"
#include "engine/Color.h"

#include <string>
#include <string_view>

class ToolMgr : public Singleton<ToolMgr> {
public:
    /// "#RRGGBB" (alpha 1) or "#RRGGBBAA"; anything else logs "Hex <hex> To Color Failed!"
    /// and gives transparent black.
    engine::Color HexToColor(std::string_view hex) const;
    /// Divides by 1000 while num >= 10^unitCount, then rounds half away from zero and
    /// appends the unit's suffix. Infinity and not-a-number give "inf", "-inf" and "nan".
    std::string ACNumToRound(double num, int unitCount) const;
    /// The suffix of unit index `units` (1 = the units table's key 0); empty outside the table.
    std::string GetUnit(int units) const;
};
