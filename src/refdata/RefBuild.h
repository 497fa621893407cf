#pragma once
// One upgradeable building line and its highest level.
// Filled once from the "build" table at start-up (RefDataMgr); read-only afterwards.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "refdata/RefBase.h"

#include <string>

class RefBuild : public RefBase {
public:
    static constexpr const char* TYPE_NAME = "RefBuild";

    RefBuild() : RefBase(TYPE_NAME) {}

    std::string GetFirstKeyName() const override { return "BuildID"; }
    void LoadByLine(const Row& row, int lineNumber) override;

    int buildID = 0;
    BuildType buildType = BuildType::Sword;
    int maxLevel = 0;
    std::string desc;

    /// Every record by key, in table row order.
    static OrderedMap<int, RefBuild> cacheMap;

    /// MaxLevel of the line's row; the largest int when the table has no row for it.
    static int MaxLevelOf(BuildType type);
};

inline OrderedMap<int, RefBuild> RefBuild::cacheMap;
