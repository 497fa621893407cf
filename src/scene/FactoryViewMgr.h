#pragma once
// Owns the factory views and the current one, turns model messages (floor built, floor
// levelled up, building upgraded, floor earned coins) into scene updates, answers the
// scene queries of other parts and holds the tutorial flag (stored under "IsOnTeach").
//
// Life cycle: Init once at start-up right after the factory model: builds the current
// factory's view, registers the four bus handlers, then reads the tutorial flag. Update
// every frame from Launch, after the factory model and before the flights. Clear removes
// the handlers. Views, once made, stay for the run.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "core/SaveKeys.h"
#include "core/Singleton.h"

#include <memory>
#include <vector>

namespace engine {
class SplinePath;
class Transform;
} // namespace engine

class FactoryInfo;
class FactoryView;

class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    static constexpr const char* ISONTEACH = SaveKeys::IS_ON_TEACH;
    static constexpr float FLOOR_OFFSET = 5.0f;

    void Init();
    void InitFactory();
    /// The view of `factoryInfo` (not null), made on first use and kept; re-binds it.
    FactoryView* CreateView(FactoryInfo* factoryInfo);
    void Update();
    void InitMsg();
    void ClearMsg();
    void Clear();

    void OnFloorUnlock(const Payload& objs);
    void OnFloorUpgrade(const Payload& objs);
    void OnEfficiencyUpgrade(const Payload& objs);
    void FloorEarnCoin(const Payload& objs);

    int GetGetCurrentFloorCount() const;
    /// The current view's horse line, or null.
    engine::Transform* GetHorseLine() const;
    void AddMeltNum();
    /// The current view's ore lines, or null without a current view.
    const std::vector<engine::SplinePath*>* GetSpLine() const;
    int GetMineNum() const;
    float GetMinerEff() const;
    float GetMeltEff() const;
    int GetMinecarNum() const;

    bool isOnTeach() const { return m_isOnTeach; }
    void SetIsOnTeach(bool value);
    /// The current factory's view, or null before start-up built it.
    FactoryView* currentFactoryView() const { return m_currentFactoryView; }
    FactoryInfo* factoryInfo() const { return m_factoryInfo; }

private:
    friend class Singleton<FactoryViewMgr>;
    FactoryViewMgr();
    ~FactoryViewMgr() override;

    FactoryView* m_currentFactoryView = nullptr;
    OrderedMap<int, std::unique_ptr<FactoryView>> factoryViewDic;
    FactoryInfo* m_factoryInfo = nullptr;
    bool m_isOnTeach = true;
};
