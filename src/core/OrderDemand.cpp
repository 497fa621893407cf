/*
 * Forwards the question to one replaceable callback; installing it also registers the tear-down
 * that clears it.
 */
#include "core/OrderDemand.h"

#include "core/GameReset.h"

#include <utility>

void OrderDemand::Install(Check check)
{
    s_check = std::move(check);
    GameReset::Register([] { s_check = nullptr; });
}

bool OrderDemand::Wanted(FloorType type) { return s_check && s_check(type); }
