/*
 * Fills a melt record from one table row: a whole level and a fractional time.
 */
#include "refdata/RefMelt.h"

void RefMelt::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    meltLevel = GetInt("MeltLevel");
    waitTime = GetFloat("WaitTime");
}
