#pragma once
// The mine: its tunnels (one per child of the mine object), the mine level (tunnels
// worked, stored under "Mine") and the miner level (digging time, stored under
// "MinerLevel", at most 20).
//
// Life cycle: built once by the factory view on its "Tunnel" child; StartWork whenever a
// floor view is made and on Upgrade; ticked by the factory view every frame. Lives for
// the whole run.

#include "core/OrderedMap.h"
#include "core/SaveKeys.h"
#include "engine/VectorMath.h"
#include "refdata/RefMiner.h"

#include <array>
#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class FactoryView;
class Tunnel;

class MineInfo {
public:
    static constexpr std::string_view MINELEVEL = SaveKeys::MINE;
    static constexpr std::string_view MINERLEVEL = SaveKeys::MINER_LEVEL;
    static constexpr int MAX_MINER_LEVEL = 20;

    /// `itemGO` is the mine object (may be null: no tunnels); `factoryView` owns the mine.
    MineInfo(engine::GameObject* itemGO, FactoryView* factoryView);
    ~MineInfo();
    MineInfo(const MineInfo&) = delete;
    MineInfo& operator=(const MineInfo&) = delete;

    void DicInit();
    /// Pushes the digging time of the miner level to every tunnel.
    void Fresh();
    void Update();
    /// Sets every idle tunnel below the mine level to work.
    void StartWork();
    void Upgrade();
    void MinersUpgrade();
    int GetMineNum() const { return m_Level; }
    /// Digging time at the miner level; 0 without a record.
    float GetMinerEff() const;

    int level() const { return m_Level; }
    void SetLevel(int value);
    int minerLevel() const { return miner_Level; }
    void SetMinerLevel(int value);
    FactoryView* factoryView() const { return m_factoryView; }
    /// The tunnel at `index`, or null.
    Tunnel* GetTunnel(int index) const;
    size_t TunnelCount() const { return tunnelDic.Size(); }

    const int index = 0;
    const std::array<engine::Vec3, 3> offset{{{-0.6f, 0.0f, 0.7f}, {0.0f, 0.0f, 0.7f}, {0.6f, 0.0f, 0.7f}}};

private:
    int m_Level = 1;
    int miner_Level = 1;
    engine::GameObject* itemGO = nullptr;
    engine::Transform* trans = nullptr;
    FactoryView* m_factoryView = nullptr;
    OrderedMap<int, std::unique_ptr<Tunnel>> tunnelDic;
    OrderedMap<int, RefMiner> minerDic;
};
