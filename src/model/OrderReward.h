#pragma once
// What a completed order pays, and which leftovers it leaves: the type and level it asked for.

#include "core/GameTypes.h"

struct OrderReward {
    int slot = 0;
    FloorType type = FloorType::empty;
    int level = 0;
    int coin = 0;
    int exp = 0;
};
