#pragma once
// Whether an accepted order wants a weapon of a type the tray has room for. The floors and
// the weapon mover ask it; the main screen answers it. The answer is installed here so the
// scene asks without depending on the interface above it.

#include "core/GameTypes.h"

#include <functional>

class OrderDemand {
public:
    using Check = std::function<bool(FloorType)>;

    /// Installs the answer until the game's next reset.
    static void Install(Check check);
    /// The installed answer; false when nothing is installed (no order can want anything).
    static bool Wanted(FloorType type);

private:
    static inline Check s_check;
};
