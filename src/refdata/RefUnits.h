#pragma once
// A suffix of shortened numbers; record k serves unit index k + 1.
// Filled once from the "units" table at start-up (RefDataMgr); read-only afterwards.

#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

#include <string>
#include <vector>

class RefUnits : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefUnits";

    RefUnits() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    /// The record under `key`, or null after logging the missing key.
    static const RefUnits* GetRef(int key);
    /// The suffixes of keys 0, 1, 2, ... up to the first missing key: unit 1's first.
    static std::vector<std::string> Suffixes();

    int UnitsID = 0;
    std::string Part;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefUnits> cacheMap;
};

inline OrderedMap<int, RefUnits> RefUnits::cacheMap;
