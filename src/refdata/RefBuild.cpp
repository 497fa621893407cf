/*
 * Fills building records from table rows and finds a level cap by type.
 */
#include "refdata/RefBuild.h"

#include <limits>

void RefBuild::LoadByLine(const Row& row, int lineNumber)
{
    // Must come first: it sets the row that the getters below read.
    RefBase::LoadByLine(row, lineNumber);
    buildID = GetInt("BuildID");
    buildType = GetEnum<BuildType>("BuildType", "BuildType", BUILD_TYPE_NAMES);
    maxLevel = GetInt("MaxLevel");
    desc = GetString("Desc");
}

int RefBuild::MaxLevelOf(BuildType type)
{
    for (const auto& [key, record] : cacheMap) {
        if (record.buildType == type) {
            return record.maxLevel;
        }
    }
    // A type without a record is left uncapped.
    return std::numeric_limits<int>::max();
}
