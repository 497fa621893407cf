#pragma once
// Loads the nine reference tables at start-up, one after the other, in a fixed order.
// InitBasic runs once, before any manager is initialised; the record maps are read-only
// afterwards.

#include "refdata/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    /// Shop, floor, melt, units, order, build, floorlevel, miner, floorinfo.
    void InitBasic();
};
