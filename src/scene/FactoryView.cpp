/*
 * Binds one factory's scene object to its model and forwards requests to the helpers for mine,
 * minecars and furnace. The constructor looks up the parts and builds the helpers; SetData then
 * supplies the model, which CreateFloorView needs before it can make any floor view. Floor views
 * are keyed by floor id, and that dictionary also serves the refresh, position and outline
 * queries.
 */
#include "scene/FactoryView.h"

#include "scene/FactoryViewMgr.h"
#include "scene/FloorView.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "scene/TracmcarInfo.h"

#include "camera/CameraMgr.h"
#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshShape.h"
#include "engine/SplinePath.h"
#include "factory/FactoryInfo.h"

namespace {

// Passes null through, so a part missing from the factory object becomes a null transform.
engine::Transform* NodeOf(engine::GameObject* object) { return object != nullptr ? &object->GetTransform() : nullptr; }

/// The world positions of the drawn shapes of `node` and below it.
void AddShapes(const engine::Transform& node, std::vector<engine::Vec3>& points)
{
    // A node without a shape adds no point itself, but its children are still visited. The point
    // is the node's position, not the extent of its mesh.
    if (node.gameObject().GetComponent<engine::MeshShape>() != nullptr) {
        points.push_back(node.Position());
    }
    for (const engine::Transform* child : node.Children()) {
        AddShapes(*child, points);
    }
}

} // namespace

FactoryView::FactoryView(engine::GameObject* factoryGO) : itemGO(factoryGO), trans(NodeOf(factoryGO))
{
    floorParent = NodeOf(Util::GetChild(itemGO, "Floor"));
    horseLine = NodeOf(Util::GetChild(itemGO, "HorseLine"));
    oreLine = NodeOf(Util::GetChild(itemGO, "OreLine"));
    if (oreLine != nullptr) {
        for (engine::Transform* line : oreLine->Children()) {
            // One entry is added per child without filtering, so an index in this list matches the
            // child order of the ore line object.
            spComList.push_back(line->gameObject().GetComponent<engine::SplinePath>());
        }
    }
    melt = Util::GetChild(itemGO, "Melting pot");
    // The helpers receive this view while it is still under construction. The floor parent and
    // line fields are set by now, but m_tracmcarInfo and m_mineInfo are still null, so the
    // MeltingInfo constructor must not call a forwarder that uses them.
    m_meltingInfo = std::make_unique<MeltingInfo>(melt, this);
    tramcar = Util::GetChild(itemGO, "Tramcar");
    m_tracmcarInfo = std::make_unique<TracmcarInfo>(tramcar, this);
    mine = Util::GetChild(itemGO, "Tunnel");
    m_mineInfo = std::make_unique<MineInfo>(mine, this);
}

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header only forward-declares.
FactoryView::~FactoryView() = default;

void FactoryView::SetData(FactoryInfo* factoryInfo)
{
    m_factoryInfo = factoryInfo;
    CreateFloorView(false);
    Show();
}

void FactoryView::Show()
{
    if (trans != nullptr) {
        trans->SetPosition(engine::Vec3(0.0f));
    }
}

void FactoryView::Update(float speedMul)
{
    (void)speedMul;
    m_mineInfo->Update();
    m_tracmcarInfo->Update();
    m_meltingInfo->Update(1.0f);
    for (auto& entry : floorViewDic) {
        entry.second->Update();
    }
}

void FactoryView::CreateFloorView(bool isChangeCam)
{
    if (m_factoryInfo == nullptr) {
        return;
    }
    for (const auto& entry : m_factoryInfo->FloorDic()) {
        const FloorInfo& floor = *entry.second;
        const int floorID = floor.refFloor().FloorId;
        // Skipping floors that already have a view lets this run again after each unlock: with
        // views for 0 and 1 and floor 2 newly unlocked, only 2 is made.
        if (floor.State() != FloorState::Unlock || floorViewDic.Contains(floorID)) {
            continue;
        }
        CreateOneFloorView(floorID, floor.floorType(), isChangeCam);
    }
}

void FactoryView::CreateOneFloorView(int floorID, FloorType floorType, bool isChangeCam)
{
    engine::GameObject* floorGO = ObjectPool::Instance().Get("Floor", "Floor", floorParent, false);
    if (floorGO == nullptr) {
        return;
    }
    FloorView* view = floorViewDic.Insert(floorID, std::make_unique<FloorView>(floorGO, floorType)).get();
    m_mineInfo->StartWork();
    view->SetData(m_factoryInfo->GetFloorInfoFromID(floorID), FactoryViewMgr::FLOOR_OFFSET);
    // Views made through SetData stop here; the camera move, belt and show animation are for
    // floors added by a call that asks for them.
    if (!isChangeCam) {
        return;
    }
    CameraMgr::Instance().CamChange(floorID);
    if (floorID > 0) {
        view->OpenBelt();
    }
    engine::Transform* first = floorGO->GetTransform().GetChild(0);
    engine::Animator* show = first != nullptr ? first->gameObject().GetComponent<engine::Animator>() : nullptr;
    if (show != nullptr) {
        show->Play("FloorShow");
    }
}

std::vector<engine::Vec3> FactoryView::FloorOutline() const
{
    static constexpr const char* PARTS[] = {"House/House", "House/Weapons box", "House/ShopSign", "House/UI",
                                            "Intake", "EndPos"};
    // The floor's counter label is a board about this wide around its anchor.
    constexpr float LABEL_REACH = 1.6f;
    std::vector<engine::Vec3> points;
    for (const auto& [floorID, view] : floorViewDic) {
        const engine::GameObject* floor = view != nullptr ? view->ItemGO() : nullptr;
        if (floor == nullptr) {
            continue;
        }
        for (const char* part : PARTS) {
            if (const engine::GameObject* node = floor->Find(part)) {
                points.push_back(node->GetTransform().Position());
            }
        }
        if (const engine::GameObject* label = floor->Find("House/UI")) {
            const engine::Vec3 at = label->GetTransform().Position();
            // Adds four points around the anchor: a label at (2, 3, 4) gives x of 3.6 and 0.4,
            // then z of 5.6 and 2.4, with the height unchanged.
            for (const engine::Vec3& side : {engine::Vec3(LABEL_REACH, 0, 0), engine::Vec3(0, 0, LABEL_REACH)}) {
                points.push_back(at + side);
                points.push_back(at - side);
            }
        }
    }
    return points;
}

std::vector<engine::Vec3> FactoryView::SiteOutline() const
{
    static constexpr const char* PARTS[] = {"Foundations", "Melting pot", "Rails", "Mine", "Tunnel"};
    std::vector<engine::Vec3> points = FloorOutline();
    for (const char* part : PARTS) {
        // Without a factory object no part is found, and the result is just the floor points.
        if (const engine::GameObject* node = itemGO != nullptr ? itemGO->Find(part) : nullptr) {
            AddShapes(node->GetTransform(), points);
        }
    }
    return points;
}

void FactoryView::RefreshFloor(int floorID)
{
    if (FloorView* view = GetFloorViewWithFloorID(floorID)) {
        view->FreshView();
    }
}

void FactoryView::RefreshEff(BuildType type)
{
    switch (type) {
    case BuildType::Mine:
        m_mineInfo->Upgrade();
        break;
    case BuildType::Miners:
        m_mineInfo->MinersUpgrade();
        break;
    case BuildType::Minecar:
        m_tracmcarInfo->Upgrade();
        break;
    case BuildType::Meltingfurnace:
        m_meltingInfo->Upgrade();
        break;
    default:
        // The floor lines: their floor views refresh on OnFloorUpgrade.
        break;
    }
}

FloorView* FactoryView::GetFloorViewWithFloorID(int floorID) const
{
    // Find yields a pointer to the stored unique_ptr, so it has to be tested before the view can
    // be taken out of it.
    const std::unique_ptr<FloorView>* view = floorViewDic.Find(floorID);
    return view != nullptr ? view->get() : nullptr;
}

engine::Vec3 FactoryView::GetFloorPos(bool isFirst) const
{
    // Ids are taken as running from 0 without gaps: with three views the last one is id 2. With no
    // views the lookup of -1 finds nothing and the origin is returned.
    const FloorView* view = GetFloorViewWithFloorID(isFirst ? 0 : GetCurrentFloorCount() - 1);
    return view != nullptr && view->Trans() != nullptr ? view->Trans()->Position() : engine::Vec3(0.0f);
}

// This and the forwarders below don't test the helpers for null, because the constructor creates
// the three of them even when a part isn't found.
void FactoryView::StartWork() { m_mineInfo->StartWork(); }

Minecar* FactoryView::GetMinecarTarget() const { return m_tracmcarInfo->GetMinecarTarget(); }

engine::Vec3 FactoryView::GetInPos() { return m_meltingInfo->GetInPos(); }

engine::Vec3 FactoryView::GetEndPos() { return m_meltingInfo->GetEndPos(); }

void FactoryView::MeltStart() { m_meltingInfo->MeltStart(); }

void FactoryView::AddMeltNum() { m_meltingInfo->Fresh(); }
