/*
 * Fills a record from one row of the floorinfo table, column by column, once the base has the row.
 */
#include "refdata/RefFloorInfo.h"

void RefFloorInfo::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    InfoID = GetInt("InfoID");
    FloorLevel = GetInt("FloorLevel");
    // The column is called FloorType, but its text is looked up among the BuildType names.
    buildType = GetEnum<BuildType>("FloorType", "BuildType", BUILD_TYPE_NAMES);
    FactoryType = GetInt("FactoryType");
    unLockTime = GetInt("UnLockTime");
    GetCoin = GetInt("GetCoin");
    NeedCoin = GetInt("NeedCoin");
    NeedSpeed = GetFloat("NeedSpeed");
}
