#include "refdata/RefBuild.h"

void RefBuild::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    buildID = GetInt("BuildID");
    buildType = GetEnum<BuildType>("BuildType", "BuildType", BUILD_TYPE_NAMES);
    maxLevel = GetInt("MaxLevel");
    desc = GetString("Desc");
}
