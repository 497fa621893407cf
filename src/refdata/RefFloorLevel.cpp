/*
 * Fills a level record from one table row, all columns as whole numbers but NeedSpeed, which may
 * have a fraction.
 */
#include "refdata/RefFloorLevel.h"

void RefFloorLevel::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    FloorLevel = GetInt("FloorLevel");
    FactoryType = GetInt("FactoryType");
    unLockTime = GetInt("UnLockTime");
    GetCoin = GetInt("GetCoin");
    NeedCoin = GetInt("NeedCoin");
    NeedSpeed = GetFloat("NeedSpeed");
}
