#pragma once
// A buyer order template: weapons wanted and the reward for needNum of them.
// Filled once from the "order" table at start-up (RefDataMgr); read-only afterwards.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

class RefOrder : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefOrder";

    RefOrder() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "OrderID"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int orderID = 0;
    FloorType needType = FloorType::Sword;
    int level = 0;
    int needNum = 0;
    int GetEXP = 0;
    int GetCoin = 0;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefOrder> cacheMap;
};

inline OrderedMap<int, RefOrder> RefOrder::cacheMap;
