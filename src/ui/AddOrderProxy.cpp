#include "ui/AddOrderProxy.h"

#include "core/CoDelegator.h"
#include "core/LocalAssetMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/StoredInt.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "factory/CurrencyMgr.h"
#include "refdata/RefOrder.h"
#include "scene/FactoryViewMgr.h"
#include "services/EventValue.h"
#include "services/SDKBundle.h"
#include "ui/BattleWindow.h"
#include "ui/GetWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/OrderProxy.h"
#include "ui/OrderValue.h"
#include "ui/OrderWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace {

constexpr const char* SPRITE_GROUP = "UI";

int PlayerLevel()
{
    const BattleWindow* main = BattleWindow::Instance();
    return main != nullptr ? main->Level() : 1;
}

} // namespace

AddOrderProxy::AddOrderProxy(engine::GameObject* item, int slotIndex) : itemGO(item), index(slotIndex)
{
    btnAdd = Util::GetChildControl<engine::Button>(item, "btnAdd");
    btnLock = Util::GetChildControl<engine::Button>(item, "btnLock");
    imgOrder = Util::GetChildControl<engine::Image>(item, "imgOrder");
    imgNum = Util::GetChildControl<engine::Image>(item, "imgNum");
    txtNum = Util::GetChildControl<engine::Text>(item, "imgNum/txtNum");
    txtLock = Util::GetChildControl<engine::Text>(item, "btnLock/Text");
    numAnim = Util::GetChildControl<engine::Animator>(item, "imgNum");
    if (index >= 0 && index < static_cast<int>(unlockLevel.size())) {
        Util::SetText(txtLock, "LV{0}", unlockLevel[static_cast<size_t>(index)]);
    }
    SetGetNum(StoredInt::Read(GetNumKey(), 0, 0, std::numeric_limits<int>::max()).value);
    finger = Util::GetChild(item, "Finger");
    Fresh();
    InitMsg();
}

std::string AddOrderProxy::GetNumKey() const { return OrderProxy::SlotKey(index) + GETNUM; }

void AddOrderProxy::SetGetNum(int value)
{
    m_getNum = value;
    LocalSave::SetInt(GetNumKey(), value);
}

engine::Vec3 AddOrderProxy::Position() const
{
    return itemGO != nullptr ? itemGO->GetTransform().Position() : engine::Vec3(0.0f);
}

void AddOrderProxy::Fresh()
{
    if (addOrderState != AddOrderState::Lock) {
        return;
    }
    // A slot past the authored row (no unlock level) never opens.
    if (index < 0 || index >= static_cast<int>(unlockLevel.size()) ||
        PlayerLevel() < unlockLevel[static_cast<size_t>(index)]) {
        return;
    }
    SetVisible(btnAdd != nullptr ? &btnAdd->gameObject() : nullptr, true);
    SetVisible(btnLock != nullptr ? &btnLock->gameObject() : nullptr, false);
    SetVisible(imgNum, false);
    SetVisible(imgOrder, false);
}

void AddOrderProxy::InitMsg()
{
    if (btnAdd != nullptr) {
        btnAdd->AddListener([this] { OnAddClick(); });
    }
    if (btnLock != nullptr) {
        btnLock->AddListener([this] { OnLockClick(); });
    }
}

void AddOrderProxy::SetData(const RefOrder& order, const OrderValue& info)
{
    refOrder = &order;
    addOrderState = AddOrderState::InUse;
    ++m_orderSerial;
    needNum = info.needNum;
    getEXP = info.getEXP;
    getCoin = info.getCoin;
    LocalAssetMgr::Instance().SetUISprite(imgOrder, SPRITE_GROUP, OrderProxy::WeaponSpriteName(order));
    needType = order.needType;
    const int kept = std::clamp(getNum(), 0, needNum - 1);
    if (kept != getNum()) {
        engine::Log::Warning(GetNumKey() + " = " + std::to_string(getNum()) + " does not fit an order of " +
                             std::to_string(needNum) + "; counted as " + std::to_string(kept));
        SetGetNum(kept);
    }
    // Weapons delivered before a restart count as sent, so no more than needNum are ever sent.
    WeaponNum = getNum();
    ShowCount();
    SetVisible(imgOrder, true);
    SetVisible(imgNum, true);
    SetVisible(btnAdd != nullptr ? &btnAdd->gameObject() : nullptr, false);
    SetVisible(finger, false);
}

void AddOrderProxy::FreshNum(int num)
{
    if (addOrderState != AddOrderState::InUse || getNum() >= needNum) {
        return;
    }
    SetGetNum(std::min(getNum() + num, needNum));
    if (numAnim != nullptr) {
        numAnim->Play("NumAdd");
    }
    ShowCount();
    if (getNum() == needNum) {
        isFinish(true);
    }
}

void AddOrderProxy::isFinish(bool isGet)
{
    if (isGet) {
        if (GetWindow* reward = GetWindow::Instance()) {
            reward->GetCoin(getCoin, getEXP);
        }
        WindowMgr::Instance().OpenWindow<GetWindow>();
    }
    EventProperties properties;
    properties.TryInsert(ToString(needType), EventValue(fmt::format("Coin_{}_Exp_{}", getCoin, getEXP)));
    SDKBundle::TrackCustomEvent("OrderFinish", &properties);
    addOrderState = AddOrderState::CanUse;
    const FloorType oldType = needType;
    needType = FloorType::empty;
    Send::SendMsg(SendType::PlayFX, {std::string("EXP"), Position()});
    Send::SendMsg(SendType::AddEXP, {static_cast<float>(getEXP)});
    Send::SendMsg(SendType::FinishCheck, {oldType, refOrder != nullptr ? refOrder->level : 0});
    LocalSave::SetString(OrderProxy::SlotKey(index), "");
    if (needNum > OrderProxy::MOST_NUM) {
        if (OrderWindow* board = OrderWindow::Instance()) {
            board->SetIsGetMost(false);
        }
    }
    WeaponNum = 0;
    SetGetNum(0);
    FactoryViewMgr& view = FactoryViewMgr::Instance();
    if (view.isOnTeach()) {
        view.SetIsOnTeach(false);
        if (BattleWindow* main = BattleWindow::Instance()) {
            main->ShowAddFinger();
        }
    }
    coDelay = CoDelegator::Instance().StartCoroutine(PlayFXDelay(getCoin, m_orderSerial));
}

engine::Routine AddOrderProxy::PlayFXDelay(int coin, int serial)
{
    co_await engine::Wait(FINISH_DELAY);
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.SetCoin(currency.Coin() + coin);
    Send::SendMsg(SendType::PlayFX, {std::string("Coin"), Position()});
    // A new order taken within the delay keeps its own look.
    if (serial == m_orderSerial) {
        SetVisible(imgOrder, false);
        SetVisible(imgNum, false);
        SetVisible(btnAdd != nullptr ? &btnAdd->gameObject() : nullptr, true);
    }
}

void AddOrderProxy::OnAddClick()
{
    if (addOrderState == AddOrderState::InUse) {
        MsgTipWindow::ShowTip("In Use");
        return;
    }
    if (FactoryViewMgr::Instance().GetGetCurrentFloorCount() == 0) {
        MsgTipWindow::ShowTip("Not Unlocked");
        return;
    }
    OrderWindow::OpenForSlot(index);
    SetVisible(finger, false);
}

void AddOrderProxy::OnLockClick() { MsgTipWindow::ShowTip("Not Unlocked"); }

void AddOrderProxy::ShowFinger()
{
    if (finger == nullptr) {
        return;
    }
    finger->SetActive(true);
    if (itemGO != nullptr && itemGO->GetTransform().Parent() != nullptr) {
        finger->GetTransform().SetParent(itemGO->GetTransform().Parent(), true);
    }
}

void AddOrderProxy::ShowCount() { Util::SetText(txtNum, "{0}/{1}", getNum(), needNum); }

void AddOrderProxy::SetVisible(engine::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

void AddOrderProxy::SetVisible(engine::Image* image, bool active)
{
    SetVisible(image != nullptr ? &image->gameObject() : nullptr, active);
}
