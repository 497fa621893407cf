/*
 * Fills the record maps table by table through the inherited LoadGeneric, and hands the unit
 * suffixes to ToolMgr on the way.
 */
#include "refdata/RefDataMgr.h"

#include "core/ToolMgr.h"

#include "refdata/RefBuild.h"
#include "refdata/RefFloor.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefFloorLevel.h"
#include "refdata/RefMelt.h"
#include "refdata/RefMiner.h"
#include "refdata/RefOrder.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"

void RefDataMgr::InitBasic()
{
    LoadGeneric(RefShop::cacheMap);
    LoadGeneric(RefFloor::cacheMap);
    LoadGeneric(RefMelt::cacheMap);
    LoadGeneric(RefUnits::cacheMap);
    // Suffixes() reads RefUnits::cacheMap, so this has to follow the load above; any earlier the
    // list would be empty.
    ToolMgr::Instance().SetUnitSuffixes(RefUnits::Suffixes());
    LoadGeneric(RefOrder::cacheMap);
    LoadGeneric(RefBuild::cacheMap);
    LoadGeneric(RefFloorLevel::cacheMap);
    LoadGeneric(RefMiner::cacheMap);
    LoadGeneric(RefFloorInfo::cacheMap);
}
