#pragma once
// Values of one level: floor sale price and forging time, efficiency price.
// Filled once from the "floorlevel" table at start-up (RefDataMgr); read-only afterwards.

#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

class RefFloorLevel : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefFloorLevel";

    RefFloorLevel() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "FloorLevel"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int FloorLevel = 0;
    int FactoryType = 0;
    int unLockTime = 0;
    int GetCoin = 0;
    int NeedCoin = 0;
    float NeedSpeed = 0.0f;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefFloorLevel> cacheMap;
};

inline OrderedMap<int, RefFloorLevel> RefFloorLevel::cacheMap;
