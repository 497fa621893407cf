#pragma once
// The scene side of one factory: finds the chain's parts in the factory object (mine,
// minecar fleet, furnace, horse line, ore lines, floor parent), makes one floor view per
// built floor and ticks the chain: mine, minecars, furnace, then every floor.
//
// Life cycle: made by FactoryViewMgr.CreateView from the instantiated factory object and
// kept for the run; SetData binds the model (and makes the floor views); Update every
// frame from FactoryViewMgr. Owns its MineInfo, TracmcarInfo, MeltingInfo and floor views.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "engine/VectorMath.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class SplinePath;
class Transform;
} // namespace engine

class FactoryInfo;
class FloorView;
class MeltingInfo;
class MineInfo;
class Minecar;
class TracmcarInfo;

class FactoryView {
public:
    /// `itemGO` is the factory's object (may be null: an empty view); it lives for the run.
    explicit FactoryView(engine::GameObject* itemGO);
    ~FactoryView();
    FactoryView(const FactoryView&) = delete;
    FactoryView& operator=(const FactoryView&) = delete;

    /// Binds the model (not null, outlives the view), makes the missing floor views, shows it.
    void SetData(FactoryInfo* factoryInfo);
    void Show();
    /// The per-frame tick; the multiplier is not used.
    void Update(float speedMul);
    /// Makes views for built floors that have none; with `isChangeCam` focuses and animates them.
    void CreateFloorView(bool isChangeCam);
    void RefreshFloor(int floorID);
    void RefreshEff(BuildType type);
    /// The view of that floor, or null.
    FloorView* GetFloorViewWithFloorID(int floorID) const;
    int GetCurrentFloorCount() const { return static_cast<int>(floorViewDic.Size()); }
    /// World position of the first floor view, or of the last built one; the origin when missing.
    engine::Vec3 GetFloorPos(bool isFirst) const;
    /// World points that outline the built floors (house, box, sign, label, belt ends),
    /// for the camera to frame.
    std::vector<engine::Vec3> FloorOutline() const;
    /// World points that outline the whole factory (the built floors, every floor's
    /// foundation, the furnace, the rails and the mine), for the camera to keep in view.
    std::vector<engine::Vec3> SiteOutline() const;
    engine::Transform* GetHorseLine() const { return horseLine; }
    const std::vector<engine::SplinePath*>& GetSpLine() const { return spComList; }

    void StartWork();
    /// The first waiting minecar, or null.
    Minecar* GetMinecarTarget() const;
    engine::Vec3 GetInPos();
    engine::Vec3 GetEndPos();
    void MeltStart();
    void AddMeltNum();

    engine::GameObject* ItemGO() const { return itemGO; }
    FactoryInfo* factoryInfo() const { return m_factoryInfo; }
    MineInfo* mineInfo() const { return m_mineInfo.get(); }
    TracmcarInfo* tracmcarInfo() const { return m_tracmcarInfo.get(); }
    MeltingInfo* meltingInfo() const { return m_meltingInfo.get(); }
    engine::Transform* FloorParent() const { return floorParent; }

private:
    void CreateOneFloorView(int floorID, FloorType floorType, bool isChangeCam);

    FactoryInfo* m_factoryInfo = nullptr;
    engine::GameObject* itemGO = nullptr;
    engine::Transform* trans = nullptr;
    engine::Transform* floorParent = nullptr;
    OrderedMap<int, std::unique_ptr<FloorView>> floorViewDic;
    engine::GameObject* melt = nullptr;
    std::unique_ptr<MeltingInfo> m_meltingInfo;
    engine::GameObject* tramcar = nullptr;
    std::unique_ptr<TracmcarInfo> m_tracmcarInfo;
    engine::GameObject* mine = nullptr;
    std::unique_ptr<MineInfo> m_mineInfo;
    engine::Transform* horseLine = nullptr;
    engine::Transform* oreLine = nullptr;
    std::vector<engine::SplinePath*> spComList;
};
