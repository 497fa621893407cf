/*
 * Builds one factory's floors and table copies, then answers lookups on them by id, level or
 * building type. The source tables are keyed by row id, so CopyTables rekeys each by the column
 * that callers search with. Data faults are logged and answered with 0 or null instead of stopping
 * the game, and coins earned here go to the shared total in CurrencyMgr.
 */
#include "factory/FactoryInfo.h"

#include "engine/Log.h"
#include "factory/CurrencyMgr.h"
#include "refdata/RefFloorType.h"

#include <fmt/format.h>

namespace {

/// Copies every record of `source` under the key `keyOf` gives; a repeated key is logged
/// and its later record skipped.
template <typename K, typename R, typename KeyOf>
void CopyRows(int factoryID, const char* what, const OrderedMap<int, R>& source, OrderedMap<K, R>& target, KeyOf keyOf)
{
    // If rows 1 and 2 both carry FloorLevel 3 and row 1 comes first, row 1 is kept and row 2 is
    // reported.
    for (const auto& [id, record] : source) {
        if (!target.TryInsert(keyOf(record), record)) {
            engine::Log::Error(fmt::format("Factory {0}: {1} of row {2} is repeated; the row is skipped", factoryID,
                                           what, id));
        }
    }
}

} // namespace

int FactoryInfo::MaxFloorCount() { return RefFloorType::Count(); }

FactoryInfo::FactoryInfo(int factoryID, const std::vector<RefFloor>& floors) : m_factoryID(factoryID)
{
    // Runs before the floors are made, so the tables are already filled when each FloorInfo is
    // handed this factory's pointer.
    CopyTables();
    for (const RefFloor& row : floors) {
        // Each floor is given `this`, which is why a factory must stay at one address and cannot
        // be copied.
        if (!floorDic.TryInsert(row.FloorId, std::make_unique<FloorInfo>(this, row))) {
            engine::Log::Error(fmt::format("Factory {0}: FloorId {1} is repeated; the row is skipped", factoryID,
                                           row.FloorId));
        }
    }
}

void FactoryInfo::CopyTables()
{
    CopyRows(m_factoryID, "FloorLevel", RefFloorLevel::cacheMap, floorLevelDic,
             [](const RefFloorLevel& row) { return row.FloorLevel; });
    CopyRows(m_factoryID, "InfoID", RefFloorInfo::cacheMap, floorInfoDic,
             [](const RefFloorInfo& row) { return row.InfoID; });
    CopyRows(m_factoryID, "BuildType", RefBuild::cacheMap, refBuildDic,
             [](const RefBuild& row) { return row.buildType; });
}

FloorInfo* FactoryInfo::GetFloorInfoFromID(int floorID) const
{
    // Find returns a pointer to the stored unique_ptr, null when the id is absent. The factory
    // keeps ownership; callers only borrow the floor.
    const std::unique_ptr<FloorInfo>* floor = floorDic.Find(floorID);
    return floor != nullptr ? floor->get() : nullptr;
}

bool FactoryInfo::IsUnlock() const
{
    if (floorDic.Empty()) {
        engine::Log::Error("floorDic count is Error!");
        return false;
    }
    // Iteration follows table row order, so the lowest id is asked for explicitly: with rows 3, 1,
    // 2 this picks floor 1. Level 0 counts as not built.
    const FloorInfo* first = GetFloorInfoFromID(floorDic.FirstKeyInKeyOrder());
    return first != nullptr && first->level() > 0;
}

void FactoryInfo::AddCoin(double gain)
{
    CurrencyMgr::Instance().Add(gain);
}

void FactoryInfo::OnFloorUpgrade(int floorID)
{
    // Unlike GetFloorLevelFromID, an unknown id passes here without a log entry.
    if (FloorInfo* floor = GetFloorInfoFromID(floorID)) {
        floor->UpgradeSuccess();
    }
}

int FactoryInfo::GetFloorLevelFromID(int floorID) const
{
    const FloorInfo* floor = GetFloorInfoFromID(floorID);
    if (floor == nullptr) {
        engine::Log::Error(fmt::format("Factory {0}: no floor with id {1}", m_factoryID, floorID));
        return 0;
    }
    return floor->level();
}

int FactoryInfo::GetBuildMaxLevel(BuildType type) const
{
    const RefBuild* row = refBuildDic.Find(type);
    if (row == nullptr) {
        engine::Log::Error(fmt::format("Factory {0}: no build row for {1}", m_factoryID, ToString(type)));
        return 0;
    }
    return row->maxLevel;
}

int FactoryInfo::GetFloorCoin(int level) const
{
    const RefFloorLevel* row = FindFloorLevel(level);
    // FindFloorLevel has already logged a missing row, so only the fallback value is needed.
    return row != nullptr ? row->GetCoin : 0;
}

const RefFloorLevel* FactoryInfo::FindFloorLevel(int level) const
{
    const RefFloorLevel* row = floorLevelDic.Find(level);
    if (row == nullptr) {
        engine::Log::Error(fmt::format("Factory {0}: no floorlevel row for level {1}", m_factoryID, level));
    }
    return row;
}
