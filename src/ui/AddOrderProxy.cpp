/*
 * Shows one order slot and carries its order from delivery to payment. The order book owns the
 * slot's data, which is read afresh through Data(); this view keeps only its controls and
 * callbacks. A new order arrives by the book's signal and reaches SetData, deliveries enter
 * through FreshNum, and the last one leads to isFinish. Experience is sent at once there, while
 * PlayFXDelay pays the coins after a wait and then brings back the add button if the slot has not
 * moved on.
 */
#include "ui/AddOrderProxy.h"

#include "core/CoDelegator.h"
#include "core/LocalAssetMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "model/OrderBook.h"
#include "model/OwedPayout.h"
#include "model/PlayerProgress.h"
#include "refdata/RefOrder.h"
#include "scene/FactoryViewMgr.h"
#include "services/EventValue.h"
#include "services/SDKBundle.h"
#include "ui/GetWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/OrderProxy.h"
#include "ui/OrderWindow.h"

#include <fmt/format.h>

#include <utility>

namespace {

constexpr const char* SPRITE_GROUP = "UI";

} // namespace

AddOrderProxy::AddOrderProxy(engine::GameObject* item, int slotIndex, PaidCoins paid)
    : itemGO(item), index(slotIndex), m_paid(std::move(paid))
{
    // Buttons, images, the animator and the finger may be null; the code below tests them before
    // switching or playing them.
    btnAdd = Util::GetChildControl<engine::Button>(item, "btnAdd");
    btnLock = Util::GetChildControl<engine::Button>(item, "btnLock");
    imgOrder = Util::GetChildControl<engine::Image>(item, "imgOrder");
    imgNum = Util::GetChildControl<engine::Image>(item, "imgNum");
    txtNum = Util::GetChildControl<engine::Text>(item, "imgNum/txtNum");
    txtLock = Util::GetChildControl<engine::Text>(item, "btnLock/Text");
    numAnim = Util::GetChildControl<engine::Animator>(item, "imgNum");
    // A slot without an entry in the unlock table keeps the label text of its template.
    if (index >= 0 && index < static_cast<int>(OrderBook::unlockLevel.size())) {
        Util::SetText(txtLock, "LV{0}", OrderBook::unlockLevel[static_cast<size_t>(index)]);
    }
    finger = Util::GetChild(item, "Finger");
    Fresh();
    InitMsg();
    // The signal fires for whichever slot got an order, so the handler filters by index. It
    // captures this view, which is why the destructor has to disconnect it.
    m_givenConnection = OrderBook::Instance().orderGiven.Connect([this](int slot) {
        if (slot == index) {
            SetData();
        }
    });
}

AddOrderProxy::~AddOrderProxy()
{
    // Asks first whether the book still exists, so that tear-down does not go through Instance()
    // when the book is already gone.
    if (OrderBook::HasInstance()) {
        OrderBook::Instance().orderGiven.Disconnect(m_givenConnection);
    }
}

const OrderSlot& AddOrderProxy::Data() const
{
    // A default slot stands in when the book has none at this index, so Data() can return a
    // reference and callers need no null test.
    static const OrderSlot NO_SLOT;
    const OrderSlot* slot = OrderBook::Instance().Slot(index);
    return slot != nullptr ? *slot : NO_SLOT;
}

int AddOrderProxy::OrderSerial() const { return Data().orderSerial; }

engine::Vec3 AddOrderProxy::Position() const
{
    return itemGO != nullptr ? itemGO->GetTransform().Position() : engine::Vec3(0.0f);
}

void AddOrderProxy::Fresh()
{
    // Leaving early for a slot that is not locked keeps a later call from hiding the weapon and
    // counter of a running order. Only the look changes here; the slot's state in the book is left
    // as it is.
    if (Data().addOrderState != AddOrderState::Lock || !OrderBook::IsUnlocked(index, PlayerProgress::Instance().Level())) {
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
        // The listeners capture this view, so it has to live as long as the buttons can be
        // clicked.
        btnAdd->AddListener([this] { OnAddClick(); });
    }
    if (btnLock != nullptr) {
        btnLock->AddListener([this] { OnLockClick(); });
    }
}

void AddOrderProxy::SetData()
{
    // Without a reference order the sprite stays as it was, but the counter and the visibility are
    // still updated.
    if (const RefOrder* order = Data().refOrder) {
        LocalAssetMgr::Instance().SetUISprite(imgOrder, SPRITE_GROUP, OrderProxy::WeaponSpriteName(*order));
    }
    ShowCount();
    SetVisible(imgOrder, true);
    SetVisible(imgNum, true);
    SetVisible(btnAdd != nullptr ? &btnAdd->gameObject() : nullptr, false);
    SetVisible(finger, false);
}

void AddOrderProxy::FreshNum(int num)
{
    // The book decides whether the delivery counts; a refusal changes nothing on screen. The count
    // is read back from the book afterwards, so with 3 of 5 delivered, an accepted 2 shows 5/5 and
    // completes the order.
    if (!OrderBook::Instance().Deliver(index, num)) {
        return;
    }
    if (numAnim != nullptr) {
        numAnim->Play("NumAdd");
    }
    ShowCount();
    if (Data().getNum == Data().needNum) {
        isFinish(true);
    }
}

void AddOrderProxy::isFinish(bool isGet)
{
    // Complete comes first because it yields the reward that all later steps use. From here on the
    // slot no longer holds the order, so anything needed from it must come from the returned copy.
    const OrderReward reward = OrderBook::Instance().Complete(index);
    if (isGet) {
        if (GetWindow* rewardWindow = GetWindow::Instance()) {
            // The amounts are handed over before the window is opened; without an instance this
            // step is skipped and the window still opens.
            rewardWindow->GetCoin(reward.coin, reward.exp);
        }
        WindowMgr::Instance().OpenWindow<GetWindow>();
    }
    EventProperties properties;
    // A reward of 120 coins and 5 experience is reported as "Coin_120_Exp_5", under the name of
    // the weapon type.
    properties.TryInsert(ToString(reward.type), EventValue(fmt::format("Coin_{}_Exp_{}", reward.coin, reward.exp)));
    SDKBundle::TrackCustomEvent("OrderFinish", &properties);
    Send::SendMsg(SendType::PlayFX, {std::string("EXP"), Position()});
    Send::SendMsg(SendType::AddEXP, {static_cast<float>(reward.exp), OwedPayout::PAYS_OWED});
    Send::SendMsg(SendType::FinishCheck, {reward.type, reward.level});
    FactoryViewMgr& view = FactoryViewMgr::Instance();
    // Completing an order during the tutorial ends it, and the message asks for the add finger;
    // outside the tutorial neither happens.
    if (view.isOnTeach()) {
        view.SetIsOnTeach(false);
        Send::SendMsg(SendType::ShowAddFinger);
    }
    // The serial is read now and travels with the routine, so that after the wait it can be
    // compared with whatever the slot holds then.
    coDelay = CoDelegator::Instance().StartCoroutine(PlayFXDelay(reward.coin, OrderSerial()));
}

// Coin and serial are passed by value because the slot may hold another order after the wait. The
// routine uses members when it resumes, so the view must outlive FINISH_DELAY.
engine::Routine AddOrderProxy::PlayFXDelay(int coin, int serial)
{
    co_await engine::Wait(FINISH_DELAY);
    OwedPayout::Instance().PayCoin(coin);
    // An order's coins are the player's, not idle income: saved with this frame.
    LocalSave::SaveAtFrameEnd();
    // The flight to the counter is only display: the coins are already paid, and an empty callback
    // just skips it.
    if (m_paid) {
        m_paid(coin, RewardOrigin());
    }
    Send::SendMsg(SendType::PlayFX, {std::string("Coin"), Position()});
    // A new order taken within the delay keeps its own look.
    if (serial == OrderSerial()) {
        // Only the look depends on the serial; a newer order still lets the old one's coins be
        // paid above.
        SetVisible(imgOrder, false);
        SetVisible(imgNum, false);
        SetVisible(btnAdd != nullptr ? &btnAdd->gameObject() : nullptr, true);
    }
}

engine::Vec3 AddOrderProxy::RewardOrigin() const
{
    const GetWindow* rewardWindow = GetWindow::Instance();
    // Both a missing window and one that gives no coin position end up as an empty optional, so
    // one fallback to the slot covers them.
    const std::optional<engine::Vec3> shown = rewardWindow != nullptr ? rewardWindow->CoinPosition() : std::nullopt;
    return shown.value_or(Position());
}

void AddOrderProxy::OnAddClick()
{
    // The slot's own state is tested before the floor count, so a busy slot reports "In Use" even
    // when no floor is open.
    if (Data().addOrderState == AddOrderState::InUse) {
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
        // The finger becomes a sibling of the slot item, so hiding the item no longer hides it;
        // the stored pointer still lets SetData and OnAddClick switch it off.
        finger->GetTransform().SetParent(itemGO->GetTransform().Parent(), true);
    }
}

void AddOrderProxy::ShowCount() { Util::SetText(txtNum, "{0}/{1}", Data().getNum, Data().needNum); }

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
