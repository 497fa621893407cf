#pragma once
// The factory model: every factory built from the floor table, and the current factory's
// id (stored under "CurrentFactoryID").
//
// Init (start-up, after the tables and the coins, before the factory scene): builds the
// factories and registers OnFloorUpgrade, ahead of the scene's own listener, so the model
// is raised before the scene refreshes. Clear removes the listener. OnUpdate: per frame.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "core/SaveKeys.h"
#include "core/Singleton.h"
#include "factory/FactoryInfo.h"

#include <memory>

class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr const char* CURRENTFACTORYID = SaveKeys::CURRENT_FACTORY_ID;

    void Init();
    void Clear();
    void OnUpdate() {}

    const OrderedMap<int, std::unique_ptr<FactoryInfo>>& FactoryDic() const { return factoryDic; }
    int currentFactoryID() const { return m_currentFactoryID; }
    void SetCurrentFactoryID(int value);

    /// The current factory, or null when no factory has the current id.
    FactoryInfo* GetCurrentFactoryInfo() const;
    FactoryInfo* GetFactoryInfoFromID(int factoryID) const;
    /// The queries below go through the current factory; 0 after logging when it is missing.
    int GetFloorLevelFromID(int floorID) const;
    int GetBuildMaxLevel(BuildType type) const;
    int GetFloorCoin(int level) const;

    /// Bus handler: [int floor id] raises that floor of the current factory.
    void OnFloorUpgrade(const Payload& objs);

private:
    /// Makes `storedID` current, or the first factory of the table (warned) when it names none.
    void UseStoredFactory(int storedID);
    void InitMsg();
    void ClearMsg();
    /// The current factory, or null after logging that it is missing.
    FactoryInfo* CurrentOrLog() const;

    OrderedMap<int, std::unique_ptr<FactoryInfo>> factoryDic;
    int m_currentFactoryID = 0;
};
