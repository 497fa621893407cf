/*
 * Maps two stored levels onto the tunnels: the mine level decides how many are set to work, the
 * miner level which digging time they get. Construction loads both levels, fills the tunnel and
 * miner tables and then pushes the digging time, an order Fresh depends on. Upgrades store the new
 * level first and only then act on the tunnels.
 */
#include "scene/MineInfo.h"

#include "scene/Tunnel.h"

#include "core/LocalSave.h"
#include "core/StoredInt.h"
#include "engine/GameObject.h"
#include "refdata/RefBuild.h"

#include <algorithm>

MineInfo::MineInfo(engine::GameObject* mineGO, FactoryView* view) : itemGO(mineGO), m_factoryView(view)
{
    trans = itemGO != nullptr ? &itemGO->GetTransform() : nullptr;
    const StoredInt mine = StoredInt::Read(MINELEVEL, 1, 1, RefBuild::MaxLevelOf(BuildType::Mine));
    if (mine.inRange) {
        SetLevel(mine.value);
    } else {
        m_Level = mine.value;
    }
    // Unlike an in-range mine level, this one is not written back on load.
    miner_Level = StoredInt::Read(MINERLEVEL, 1, 1, RefBuild::MaxLevelOf(BuildType::Miners)).value;
    if (itemGO != nullptr && index >= m_Level) {
        itemGO->SetActive(false);
    }
    DicInit();
    Fresh();
}

// Defined here because the tunnel map needs the complete Tunnel to delete its entries.
MineInfo::~MineInfo() = default;

void MineInfo::SetLevel(int value)
{
    m_Level = value;
    LocalSave::SetInt(MINELEVEL, value);
}

void MineInfo::SetMinerLevel(int value)
{
    miner_Level = value;
    LocalSave::SetInt(MINERLEVEL, value);
}

void MineInfo::DicInit()
{
    if (trans != nullptr) {
        // Each tunnel needs its own entry in offset, which holds three, so a fourth child gets no
        // tunnel.
        const int count = std::min(trans->ChildCount(), static_cast<int>(offset.size()));
        for (int i = 0; i < count; ++i) {
            tunnelDic.TryInsert(i, std::make_unique<Tunnel>(&trans->GetChild(i)->gameObject(), this,
                                                            offset[static_cast<size_t>(i)]));
        }
    }
    for (const auto& entry : RefMiner::cacheMap) {
        minerDic.Assign(entry.second.minerLevel, entry.second);
    }
}

void MineInfo::Fresh()
{
    const float needTime = GetMinerEff();
    for (auto& entry : tunnelDic) {
        entry.second->SetData(needTime, miner_Level);
    }
}

float MineInfo::GetMinerEff() const
{
    const RefMiner* record = minerDic.Find(miner_Level);
    return record != nullptr ? record->needTime : 0.0f;
}

Tunnel* MineInfo::GetTunnel(int tunnelIndex) const
{
    const std::unique_ptr<Tunnel>* tunnel = tunnelDic.Find(tunnelIndex);
    return tunnel != nullptr ? tunnel->get() : nullptr;
}

void MineInfo::Update()
{
    for (auto& entry : tunnelDic) {
        entry.second->Update();
    }
}

void MineInfo::StartWork()
{
    // Mine level 2 covers tunnels 0 and 1. Keys beyond the existing tunnels give null, and a miner
    // already out of Close is not interrupted.
    for (int key = 0; key < m_Level; ++key) {
        Tunnel* tunnel = GetTunnel(key);
        if (tunnel != nullptr && tunnel->minerState() == MinerState::Close) {
            tunnel->ChangeState(MinerState::Mining);
        }
    }
}

void MineInfo::Upgrade()
{
    // StartWork loops up to m_Level, so the new level must be set first. No Fresh is needed: it
    // already gave closed tunnels their digging time.
    SetLevel(StoredInt::Increment(m_Level));
    StartWork();
}

void MineInfo::MinersUpgrade()
{
    // At the maximum neither the level nor the save changes; the digging time is just pushed
    // again.
    if (miner_Level < MAX_MINER_LEVEL) {
        SetMinerLevel(miner_Level + 1);
    }
    Fresh();
}
