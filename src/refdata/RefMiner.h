#pragma once
// Digging time of a miner at one miner level.
// Filled once from the "miner" table at start-up (RefDataMgr); read-only afterwards.

#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

class RefMiner : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefMiner";

    RefMiner() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "MinerLevel"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int minerLevel = 0;
    float needTime = 0.0f;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefMiner> cacheMap;
};

inline OrderedMap<int, RefMiner> RefMiner::cacheMap;
