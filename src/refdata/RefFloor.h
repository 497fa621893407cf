#pragma once
// One floor slot of a factory; FloorId mod 5 is its position.
// Filled once from the "floor" table at start-up (RefDataMgr); read-only afterwards.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

class RefFloor : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefFloor";

    RefFloor() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "FloorId"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int FloorId = 0;
    int FactoryId = 0;
    FloorType floorType = FloorType::Sword;
    int UnlockTime = 0;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefFloor> cacheMap;
};

inline OrderedMap<int, RefFloor> RefFloor::cacheMap;
