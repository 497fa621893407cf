/*
 * Fills suffix records from table rows and looks them up by key, singly or as one list.
 */
#include "refdata/RefUnits.h"

#include "engine/Log.h"

#include <string>

void RefUnits::LoadByLine(const Row& row, int lineNumber)
{
    RefBase::LoadByLine(row, lineNumber);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

const RefUnits* RefUnits::GetRef(int key)
{
    const RefUnits* record = cacheMap.Find(key);
    if (record == nullptr) {
        engine::Log::Error("error RefUnits key:" + std::to_string(key));
    }
    return record;
}

std::vector<std::string> RefUnits::Suffixes()
{
    std::vector<std::string> suffixes;
    // The walk ends at the first gap, so a suffix's place equals its key: keys 0, 1 and 3 give two
    // suffixes.
    for (int key = 0; const RefUnits* record = cacheMap.Find(key); ++key) {
        suffixes.push_back(record->Part);
    }
    return suffixes;
}
