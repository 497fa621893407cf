/*
 * Creates the factories from the floor table, keeps track of the current one and forwards floor
 * queries and upgrade messages to it. Init must run before any query, since it fills the
 * dictionary, settles the current id and only then subscribes to upgrades. Queries made without a
 * valid current factory are logged and return 0.
 */
#include "factory/FactoryMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/Log.h"
#include "refdata/RefFloor.h"

#include <vector>

#include <fmt/format.h>

void FactoryMgr::Init()
{
    const int storedID = LocalSave::GetInt(CURRENTFACTORYID, 1);
    OrderedMap<int, std::vector<RefFloor>> groups;
    // Rows are gathered per factory first because the FactoryInfo constructor takes all of its
    // floors at once.
    for (const auto& [id, row] : RefFloor::cacheMap) {
        groups.Insert(row.FactoryId, {}).push_back(row);
    }
    for (const auto& [factoryID, rows] : groups) {
        // A repeated Init keeps the existing factories, along with their floors and any pointers
        // to them.
        if (!factoryDic.Contains(factoryID)) {
            factoryDic.TryInsert(factoryID, std::make_unique<FactoryInfo>(factoryID, rows));
        }
    }
    // Needs the finished dictionary to tell whether the stored id names a factory.
    UseStoredFactory(storedID);
    InitMsg();
}

void FactoryMgr::UseStoredFactory(int storedID)
{
    // With no factories at all there is nothing to fall back to, so the stored id is kept and
    // lookups return null.
    if (factoryDic.Contains(storedID) || factoryDic.Empty()) {
        SetCurrentFactoryID(storedID);
        return;
    }
    // An id the tables do not know would make a factory that produces nothing. The save keeps
    // the id until the current factory next changes.
    m_currentFactoryID = factoryDic.EntryAt(0).first;
    engine::Log::Warning(fmt::format("Stored {0} = {1} names no factory; using {2}", CURRENTFACTORYID, storedID,
                                     m_currentFactoryID));
}

// Ends only the subscription; the factories and the current id remain.
void FactoryMgr::Clear() { ClearMsg(); }

void FactoryMgr::InitMsg()
{
    Send::RegisterMsg(SendType::OnFloorUpgrade, BroadcastCallBack::Bind(this, &FactoryMgr::OnFloorUpgrade));
}

void FactoryMgr::ClearMsg()
{
    // Must bind the same object and method as InitMsg, so that it names the callback registered
    // there.
    Send::UnregisterMsg(SendType::OnFloorUpgrade, BroadcastCallBack::Bind(this, &FactoryMgr::OnFloorUpgrade));
}

void FactoryMgr::SetCurrentFactoryID(int value)
{
    // The id is not checked here; an unknown one is saved too and shows up later as an error from
    // CurrentOrLog.
    m_currentFactoryID = value;
    LocalSave::SetInt(CURRENTFACTORYID, value);
}

FactoryInfo* FactoryMgr::GetCurrentFactoryInfo() const { return GetFactoryInfoFromID(m_currentFactoryID); }

FactoryInfo* FactoryMgr::GetFactoryInfoFromID(int factoryID) const
{
    const std::unique_ptr<FactoryInfo>* factory = factoryDic.Find(factoryID);
    // The pointer is borrowed from the dictionary, which owns the factory.
    return factory != nullptr ? factory->get() : nullptr;
}

FactoryInfo* FactoryMgr::CurrentOrLog() const
{
    FactoryInfo* factory = GetCurrentFactoryInfo();
    if (factory == nullptr) {
        engine::Log::Error("No factory with the current id " + std::to_string(m_currentFactoryID));
    }
    return factory;
}

int FactoryMgr::GetFloorLevelFromID(int floorID) const
{
    const FactoryInfo* factory = CurrentOrLog();
    return factory != nullptr ? factory->GetFloorLevelFromID(floorID) : 0;
}

int FactoryMgr::GetBuildMaxLevel(BuildType type) const
{
    const FactoryInfo* factory = CurrentOrLog();
    return factory != nullptr ? factory->GetBuildMaxLevel(type) : 0;
}

int FactoryMgr::GetFloorCoin(int level) const
{
    const FactoryInfo* factory = CurrentOrLog();
    return factory != nullptr ? factory->GetFloorCoin(level) : 0;
}

void FactoryMgr::OnFloorUpgrade(const Payload& objs)
{
    FactoryInfo* factory = CurrentOrLog();
    std::optional<int> floorID = PayloadReader::Read<int>(objs, 0, "FactoryMgr.OnFloorUpgrade");
    // The upgrade goes to the current factory only, and is dropped when that factory is missing or
    // the message's first value yields no floor id.
    if (factory != nullptr && floorID) {
        factory->OnFloorUpgrade(*floorID);
    }
}
