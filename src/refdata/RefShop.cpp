/*
 * Fills a shop record from one table row.
 */
#include "refdata/RefShop.h"

void RefShop::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    ItemId = GetInt("ItemId");
    // The leading :: picks the enum; inside the class, plain UnLockType is the field.
    UnLockType = GetEnum<::UnLockType>("UnLockType", "UnLockType", UNLOCK_TYPE_NAMES);
    Param = GetInt("Param");
    Desc = GetString("Desc");
}
