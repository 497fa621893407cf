#pragma once
// The price of one level step of a floor line.
// Filled once from the "floorinfo" table at start-up (RefDataMgr); read-only afterwards.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

class RefFloorInfo : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefFloorInfo";

    RefFloorInfo() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "InfoID"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int InfoID = 0;
    int FloorLevel = 0;
    BuildType buildType = BuildType::Sword;
    int FactoryType = 0;
    int unLockTime = 0;
    int GetCoin = 0;
    int NeedCoin = 0;
    float NeedSpeed = 0.0f;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefFloorInfo> cacheMap;
};

inline OrderedMap<int, RefFloorInfo> RefFloorInfo::cacheMap;
