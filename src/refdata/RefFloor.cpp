/*
 * Fills a floor record from one table row; the base call comes first, as the getters after it
 * receive only a column name.
 */
#include "refdata/RefFloor.h"

void RefFloor::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    FloorId = GetInt("FloorId");
    FactoryId = GetInt("FactoryId");
    floorType = GetEnum<FloorType>("FloorType", "FloorType", FLOOR_TYPE_NAMES);
    UnlockTime = GetInt("UnLockTime");
}
