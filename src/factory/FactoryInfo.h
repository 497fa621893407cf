#pragma once
// One factory: its floors (from the RefFloor rows carrying its id) and its own copies of
// the floor-level, floor-info and building tables. Built once by FactoryMgr at start-up
// and kept for the run. Lookups of rows that the tables lack are logged as data errors.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "factory/FloorInfo.h"
#include "refdata/RefBuild.h"
#include "refdata/RefFloor.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefFloorLevel.h"

#include <memory>
#include <vector>

class FactoryInfo {
public:
    /// Floors per factory: one per floor type of the description; a floor's index is its
    /// FloorId modulo this.
    static int MaxFloorCount();

    /// Copies the tables and creates one floor per row of `floors`, in row order.
    FactoryInfo(int factoryID, const std::vector<RefFloor>& floors);
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;

    int FactoryID() const { return m_factoryID; }
    /// Floors by FloorId, in table row order.
    const OrderedMap<int, std::unique_ptr<FloorInfo>>& FloorDic() const { return floorDic; }
    const OrderedMap<int, RefFloorLevel>& FloorLevelDic() const { return floorLevelDic; }
    const OrderedMap<int, RefFloorInfo>& FloorInfoDic() const { return floorInfoDic; }
    const OrderedMap<BuildType, RefBuild>& RefBuildDic() const { return refBuildDic; }

    /// The floor with that id, or null.
    FloorInfo* GetFloorInfoFromID(int floorID) const;
    /// Whether the factory's first floor (lowest id) is built; false, logged, without floors.
    bool IsUnlock() const;
    void AddCoin(double gain);
    /// Raises that floor one level; an id the factory lacks is ignored.
    void OnFloorUpgrade(int floorID);
    /// The floor's level; 0 after logging when the id is missing.
    int GetFloorLevelFromID(int floorID) const;
    /// MaxLevel of the line; 0 after logging when the building table lacks it.
    int GetBuildMaxLevel(BuildType type) const;
    /// GetCoin of that floor-level row; 0 after logging when the row is missing.
    int GetFloorCoin(int level) const;
    /// The floor-level row, or null after logging the missing level.
    const RefFloorLevel* FindFloorLevel(int level) const;

private:
    void CopyTables();

    int m_factoryID = 0;
    OrderedMap<int, std::unique_ptr<FloorInfo>> floorDic;
    OrderedMap<int, RefFloorLevel> floorLevelDic;
    OrderedMap<int, RefFloorInfo> floorInfoDic;
    OrderedMap<BuildType, RefBuild> refBuildDic;
};
