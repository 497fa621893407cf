/*
 * Keeps one view per factory id and connects the current one to the rest of the game. Bus messages
 * about unlocks, upgrades and earnings come in through the handlers, which unpack the payload and
 * pass the values to the current view; the getters answer queries from that same view. Init has to
 * run after the factory model knows its current factory, since the view is chosen there.
 */
#include "scene/FactoryViewMgr.h"

#include "scene/FactoryView.h"
#include "scene/FloorView.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "scene/TracmcarInfo.h"

#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "factory/FactoryInfo.h"
#include "factory/FactoryMgr.h"

#include <string>

FactoryViewMgr::FactoryViewMgr() = default;
FactoryViewMgr::~FactoryViewMgr() = default;

void FactoryViewMgr::Init()
{
    // The view is built before the handlers are registered, so messages sent during its
    // construction don't reach a half-ready manager.
    InitFactory();
    InitMsg();
    // Reading with a default of true and writing the result back means a first run stores true,
    // while a later run keeps its saved value.
    SetIsOnTeach(LocalSave::GetBool(ISONTEACH, true));
}

void FactoryViewMgr::InitFactory()
{
    FactoryMgr& model = FactoryMgr::Instance();
    // With no current factory in the model the view pointer stays null, which is why the methods
    // below test it.
    if (FactoryInfo* current = model.GetFactoryInfoFromID(model.currentFactoryID())) {
        m_currentFactoryView = CreateView(current);
    }
}

FactoryView* FactoryViewMgr::CreateView(FactoryInfo* factoryInfo)
{
    m_factoryInfo = factoryInfo;
    const int id = factoryInfo->FactoryID();
    FactoryView* view = nullptr;
    // A known id reuses its view and scene object; SetData then rebinds the model and adds only
    // the missing floor views.
    if (std::unique_ptr<FactoryView>* existing = factoryViewDic.Find(id)) {
        view = existing->get();
    } else {
        engine::GameObject* factoryGO = InstantiateMgr::Instance().GetObject("Factory", "Factory_" + std::to_string(id));
        view = factoryViewDic.Insert(id, std::make_unique<FactoryView>(factoryGO)).get();
    }
    view->SetData(factoryInfo);
    return view;
}

void FactoryViewMgr::Update()
{
    if (m_currentFactoryView != nullptr) {
        m_currentFactoryView->Update(1.0f);
    }
}

void FactoryViewMgr::InitMsg()
{
    Send::RegisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &FactoryViewMgr::OnFloorUnlock));
    Send::RegisterMsg(SendType::OnFloorUpgrade, BroadcastCallBack::Bind(this, &FactoryViewMgr::OnFloorUpgrade));
    Send::RegisterMsg(SendType::OnEfficiencyUpgrade,
                      BroadcastCallBack::Bind(this, &FactoryViewMgr::OnEfficiencyUpgrade));
    Send::RegisterMsg(SendType::FloorEarnCoin, BroadcastCallBack::Bind(this, &FactoryViewMgr::FloorEarnCoin));
}

void FactoryViewMgr::ClearMsg()
{
    // The callbacks are built anew from the same object and methods as in InitMsg, so a message
    // added there needs its counterpart here.
    Send::UnregisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &FactoryViewMgr::OnFloorUnlock));
    Send::UnregisterMsg(SendType::OnFloorUpgrade, BroadcastCallBack::Bind(this, &FactoryViewMgr::OnFloorUpgrade));
    Send::UnregisterMsg(SendType::OnEfficiencyUpgrade,
                        BroadcastCallBack::Bind(this, &FactoryViewMgr::OnEfficiencyUpgrade));
    Send::UnregisterMsg(SendType::FloorEarnCoin, BroadcastCallBack::Bind(this, &FactoryViewMgr::FloorEarnCoin));
}

void FactoryViewMgr::Clear() { ClearMsg(); }

void FactoryViewMgr::OnFloorUnlock(const Payload&)
{
    if (m_currentFactoryView != nullptr) {
        // The payload isn't needed, because the view compares the model's floors with its own. The
        // model must therefore mark the floor as unlocked before the message is sent.
        m_currentFactoryView->CreateFloorView(true);
    }
}

void FactoryViewMgr::OnFloorUpgrade(const Payload& objs)
{
    const std::optional<int> id = PayloadReader::Read<int>(objs, 0, "FactoryViewMgr.OnFloorUpgrade");
    if (id && m_currentFactoryView != nullptr) {
        m_currentFactoryView->RefreshFloor(*id);
    }
}

void FactoryViewMgr::OnEfficiencyUpgrade(const Payload& objs)
{
    const std::optional<BuildType> type = PayloadReader::Read<BuildType>(objs, 0, "FactoryViewMgr.OnEfficiencyUpgrade");
    if (type && m_currentFactoryView != nullptr) {
        m_currentFactoryView->RefreshEff(*type);
    }
}

void FactoryViewMgr::FloorEarnCoin(const Payload& objs)
{
    const std::optional<int> id = PayloadReader::Read<int>(objs, 0, "FactoryViewMgr.FloorEarnCoin");
    const std::optional<int> gain = PayloadReader::Read<int>(objs, 1, "FactoryViewMgr.FloorEarnCoin");
    if (!id || !gain || m_currentFactoryView == nullptr) {
        return;
    }
    // Earnings for a floor that has no view are not displayed; the model is not touched here.
    if (FloorView* view = m_currentFactoryView->GetFloorViewWithFloorID(*id)) {
        view->ShowEarn(*gain);
    }
}

int FactoryViewMgr::GetGetCurrentFloorCount() const
{
    // Zero means either no factory view or a view without floors, so callers can't tell the two
    // apart.
    return m_currentFactoryView != nullptr ? m_currentFactoryView->GetCurrentFloorCount() : 0;
}

engine::Transform* FactoryViewMgr::GetHorseLine() const
{
    return m_currentFactoryView != nullptr ? m_currentFactoryView->GetHorseLine() : nullptr;
}

void FactoryViewMgr::AddMeltNum()
{
    if (m_currentFactoryView != nullptr) {
        m_currentFactoryView->AddMeltNum();
    }
}

const std::vector<engine::SplinePath*>* FactoryViewMgr::GetSpLine() const
{
    // The pointer refers to the view's own list rather than a copy, so it is valid only as long as
    // that view lives.
    return m_currentFactoryView != nullptr ? &m_currentFactoryView->GetSpLine() : nullptr;
}

int FactoryViewMgr::GetMineNum() const
{
    return m_currentFactoryView != nullptr ? m_currentFactoryView->mineInfo()->GetMineNum() : 0;
}

float FactoryViewMgr::GetMinerEff() const
{
    return m_currentFactoryView != nullptr ? m_currentFactoryView->mineInfo()->GetMinerEff() : 0.0f;
}

float FactoryViewMgr::GetMeltEff() const
{
    return m_currentFactoryView != nullptr ? m_currentFactoryView->meltingInfo()->GetMeltEff() : 0.0f;
}

int FactoryViewMgr::GetMinecarNum() const
{
    return m_currentFactoryView != nullptr ? m_currentFactoryView->tracmcarInfo()->GetMinecarNum() : 0;
}

void FactoryViewMgr::SetIsOnTeach(bool value)
{
    // The field and the saved value are written together so that they don't drift apart.
    m_isOnTeach = value;
    LocalSave::SetBool(ISONTEACH, value);
}
