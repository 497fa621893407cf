/*
 * Restores a floor's level from the save, takes forging time and price from that level's row
 * through the owning factory, and saves each new level at once. The time is refreshed first, and
 * its lookup decides whether the price follows: a missing row leaves both numbers as they were.
 */
#include "factory/FloorInfo.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "core/StoredInt.h"
#include "engine/Log.h"
#include "factory/FactoryInfo.h"
#include "refdata/RefBuild.h"

#include <limits>

FloorInfo::FloorInfo(FactoryInfo* factory, const RefFloor& row)
    : factoryInfo(factory), m_floorType(row.floorType), m_refFloor(row)
{
    const StoredInt stored = StoredInt::Read(GetSaveKey(), 0, 0, MaxLevel());
    // An out-of-range level is used in memory without being written back from here.
    if (stored.inRange) {
        SetLevel(stored.value);
    } else {
        m_level = stored.value;
    }
    m_state = m_level > 0 ? FloorState::Unlock : FloorState::Lock;
    if (FreshNeedTime()) {
        FreshGain();
    }
}

void FloorInfo::SetLevel(int value)
{
    m_level = value;
    LocalSave::SetInt(GetSaveKey(), value);
}

// The empty type has no building line, so its stored level gets no upper bound.
int FloorInfo::MaxLevel() const
{
    // A floor's building line has the value of its weapon type.
    return m_floorType == FloorType::empty ? std::numeric_limits<int>::max()
                                           : RefBuild::MaxLevelOf(static_cast<BuildType>(m_floorType));
}

std::string FloorInfo::GetSaveKey() const { return SaveKeys::Floor(ToString(m_floorType)); }

void FloorInfo::UpgradeSuccess()
{
    // The level is saved and the floor unlocked before the row lookup, so a missing row skips only
    // the message and the new numbers.
    SetLevel(StoredInt::Increment(m_level));
    m_state = FloorState::Unlock;
    if (!FreshNeedTime()) {
        return;
    }
    if (m_level == 1) {
        Send::SendMsg(SendType::OnFloorUnlock);
    }
    FreshGain();
}

void FloorInfo::AddCoin()
{
    if (factoryInfo == nullptr) {
        engine::Log::Error("Factory Info is null!");
        return;
    }
    factoryInfo->AddCoin(gain);
    Send::SendMsg(SendType::FloorEarnCoin, {m_refFloor.FloorId, static_cast<int>(gain)});
}

double FloorInfo::GetGain() const
{
    const RefFloorLevel* row = factoryInfo != nullptr ? factoryInfo->FindFloorLevel(m_level) : nullptr;
    return row != nullptr ? row->GetCoin : 0.0;
}

void FloorInfo::FreshGain() { gain = GetGain(); }

int FloorInfo::GetFloorIndex() const
{
    // With 5 floors, id 7 gives 2 and id 5 gives 0. The check avoids a remainder by zero.
    const int count = FactoryInfo::MaxFloorCount();
    return count > 0 ? m_refFloor.FloorId % count : m_refFloor.FloorId;
}

bool FloorInfo::FreshNeedTime()
{
    const RefFloorLevel* row = factoryInfo != nullptr ? factoryInfo->FindFloorLevel(m_level) : nullptr;
    if (row == nullptr) {
        return false;
    }
    needTime = row->NeedSpeed;
    return true;
}
