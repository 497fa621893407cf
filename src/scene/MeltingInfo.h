#pragma once
// The melting furnace: its level (stored under "MeltingLevel"), the melting time of each
// level, the intake points handed to unloading minecars, and the smoke window opened by
// every arriving ore piece.
//
// Life cycle: built once by the factory view on its "Melting pot" child (which also builds
// the pot, MeltInfo, from the first child of "Melt"); ticked by the factory view every
// frame through Update; lives for the whole run.

#include "core/GameTypes.h"
#include "core/SaveKeys.h"
#include "engine/VectorMath.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class FactoryView;
class MeltInfo;

class MeltingInfo {
public:
    static constexpr std::string_view MELTINGLEVEL = SaveKeys::MELTING_LEVEL;

    /// `itemGO` is the furnace object (may be null: the furnace then does nothing);
    /// `factoryView` owns this furnace and outlives it.
    MeltingInfo(engine::GameObject* itemGO, FactoryView* factoryView);
    ~MeltingInfo();
    MeltingInfo(const MeltingInfo&) = delete;
    MeltingInfo& operator=(const MeltingInfo&) = delete;

    /// Per-frame tick; the multiplier is not used.
    void Update(float speedMul);
    /// One more ore piece in the pot's stock.
    void Fresh();
    /// An ore piece arrived: opens the smoke window for waitTime seconds.
    void MeltStart();
    /// Level + 1 (stored), then one more piece in stock.
    void Upgrade();
    /// Seconds a piece melts at the current level (read by the pot every frame).
    float GetMeltTime() const { return m_meltTime; }
    float GetMeltEff() const;
    /// The next intake point, cycling through them; the origin when there are none.
    engine::Vec3 GetInPos();
    /// Where arriving ore sinks to; the furnace's own position without an "EndPos".
    engine::Vec3 GetEndPos();
    void InitRefMelt();

    int level() const { return m_Level; }
    void SetLevel(int value);
    FactoryView* factoryView() const { return m_factoryView; }
    /// The pot, or null when the furnace has no "Melt" child with a first child.
    MeltInfo* meltInfo() const { return m_meltInfo.get(); }
    bool IsIngot() const { return isIngot; }

    const BuildType buildType = BuildType::Meltingfurnace;
    const float waitTime = 2.0f;

private:
    engine::GameObject* itemGO = nullptr;
    engine::Transform* trans = nullptr;
    FactoryView* m_factoryView = nullptr;
    engine::Transform* melt = nullptr;
    /// The melting time of m_Level in refMeltDic, worked out whenever either changes.
    float MeltTimeOfLevel() const;

    int m_Level = 1;
    std::map<int, float> refMeltDic;
    float m_meltTime = 0.0f;
    std::unique_ptr<MeltInfo> m_meltInfo;
    engine::Transform* inPos = nullptr;
    std::vector<engine::Vec3> inPosList;
    int inIndex = 0;
    engine::Transform* endPos = nullptr;
    bool isIngot = false;
    float lastTime = 0.0f;
};
