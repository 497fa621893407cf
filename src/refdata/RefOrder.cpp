/*
 * Fills an order record from one table row; the wanted type is matched against the FloorType
 * names, the other columns are whole numbers.
 */
#include "refdata/RefOrder.h"

void RefOrder::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    orderID = GetInt("OrderID");
    needType = GetEnum<FloorType>("NeedType", "FloorType", FLOOR_TYPE_NAMES);
    level = GetInt("Level");
    needNum = GetInt("NeedNum");
    GetEXP = GetInt("GetEXP");
    GetCoin = GetInt("GetCoin");
}
