/*
 * Feeds arbitrary text to the loader of one reference table, picked by the first input byte.
 */
#include "FuzzTargets.h"

#include "core/GameReset.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefBuild.h"
#include "refdata/RefFloor.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefFloorLevel.h"
#include "refdata/RefMelt.h"
#include "refdata/RefMiner.h"
#include "refdata/RefOrder.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"

#include <string>

namespace fuzz {

namespace {

template <typename TRecord>
void Load(std::string_view text)
{
    D2TableMgr::LoadByTable(TRecord::cacheMap, D2TableMgr::LoadTableByText(TRecord::TYPE_NAME, text, 2, 3));
}

using Loader = void (*)(std::string_view);

// The position in this array is what the first byte selects, so reordering it changes which table
// a saved input reaches.
constexpr Loader LOADERS[] = {
    Load<RefShop>,       Load<RefFloor>, Load<RefMelt>,      Load<RefUnits>,    Load<RefOrder>,
    Load<RefBuild>, Load<RefFloorLevel>, Load<RefMiner>, Load<RefFloorInfo>,
};

} // namespace

void Tables(Bytes input)
{
    if (input.empty()) {
        return;
    }
    GameReset::ResetAll();
    const std::string text(input.begin() + 1, input.end());
    // The remainder keeps any byte in range: with nine loaders, 9 picks RefShop again and 10 picks
    // RefFloor.
    LOADERS[input[0] % std::size(LOADERS)](text);
    GameReset::ResetAll();
}

} // namespace fuzz
