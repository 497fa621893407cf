#pragma once
// Melting time of one ore at one furnace level.
// Filled once from the "melt" table at start-up (RefDataMgr); read-only afterwards.

#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

class RefMelt : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefMelt";

    RefMelt() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "MeltLevel"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int meltLevel = 0;
    float waitTime = 0.0f;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefMelt> cacheMap;
};

inline OrderedMap<int, RefMelt> RefMelt::cacheMap;
