/*
 * Fills a miner record from one table row: a whole level and a fractional time.
 */
#include "refdata/RefMiner.h"

void RefMiner::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    minerLevel = GetInt("MinerLevel");
    needTime = GetFloat("NeedTime");
}
