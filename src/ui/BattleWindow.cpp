#include "ui/BattleWindow.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/OrderDemand.h"
#include "core/ShortNumber.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "model/OrderBook.h"
#include "model/OwedPayout.h"
#include "model/PlayerProgress.h"
#include "model/Tray.h"
#include "refdata/RefOrder.h"
#include "scene/FXMgr.h"
#include "scene/FactoryViewMgr.h"
#include "services/AdsManager.h"
#include "ui/AddOrderProxy.h"
#include "ui/MsgTipWindow.h"
#include "ui/ScreenBand.h"
#include "ui/SettingWindow.h"
#include "ui/UpgradeWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {


void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

} // namespace

BattleWindow::BattleWindow() : m_delivery(m_tray, [this](int index) { return SlotView(index); }) {}

BattleWindow::~BattleWindow() = default;

void BattleWindow::InitCtrl()
{
    OrderDemand::Install(&BattleWindow::OrderCheckOpen);
    const engine::GameObject* self = &gameObject();
    imgEXP = Util::GetChildControl<engine::Image>(self, "Root/imgEXP/imgEXP");
    txtLevel = Util::GetChildControl<engine::Text>(self, "Root/imgEXP/txtLevel");
    m_coins.Bind(gameObject());
    imgOrderBG = Util::GetChild(self, "Root/OrderBG/imgOrderBG");
    btnUP = Util::GetChildControl<engine::Button>(self, "Root/OrderBG/btnUP");
    if (engine::GameObject* up = Util::GetChild(self, "Root/OrderBG/btnUP/UP")) {
        imgUP = &up->GetTransform();
    }
    orderRect = Util::GetChildControl<engine::UIRect>(self, "Root/OrderBG");
    if (orderRect != nullptr) {
        // Lowered: where the screen is built. Raised: the lower edge on the bottom edge.
        downOffset = engine::Vec3(orderRect->AnchoredPosition(), 0.0f);
        upOffset = engine::Vec3(downOffset.x, orderRect->Pivot().y * orderRect->Size().y, 0.0f);
    }
    synthesis = Util::GetChild(self, "Root/Synthesis");
    SetShown(synthesis, false);
    imgUpFinger = Util::GetChild(self, "Root/OrderBG/imgUpFinger");
    btnUpgrade = Util::GetChildControl<engine::Button>(self, "Root/btnUpgrade");
    upgradeFinger = Util::GetChild(self, "Root/btnUpgrade/UpgradeFinger");
    m_tray.InitCtrl(gameObject(), orderRect != nullptr ? orderRect->transform().Parent() : nullptr);
    imgFinger = Util::GetChild(self, "Root/OrderBG/imgFinger");
    btnSetting = Util::GetChildControl<engine::Button>(self, "Root/btnSetting");
}

namespace {

/// The bus messages the main screen listens to while it is open.
using Listener = void (BattleWindow::*)(const Payload&);
constexpr std::pair<SendType, Listener> MESSAGES[] = {
    {SendType::AddEXP, &BattleWindow::AddEXP},
    {SendType::OnOtherWindowClose, &BattleWindow::OnOtherWindowClose},
    {SendType::CoinChange, &BattleWindow::CoinChange},
    {SendType::FinishCheck, &BattleWindow::FinishCheck},
    {SendType::FloorUpgradeCheck, &BattleWindow::FloorUpgradeCheck},
    {SendType::ShowAddFinger, &BattleWindow::OnShowAddFinger},
    {SendType::GetWeapon, &BattleWindow::GetWeapon},
};

} // namespace

void BattleWindow::InitMsg()
{
    for (const auto& [type, listener] : MESSAGES) {
        Send::RegisterMsg(type, BroadcastCallBack::Bind(this, listener));
    }
    if (btnUpgrade != nullptr) {
        m_upgradeListener = btnUpgrade->AddListener([this] { OnUpgradeClick(); });
    }
    if (btnSetting != nullptr) {
        m_settingListener = btnSetting->AddListener([] { SettingWindow::Open(); });
    }
    if (btnUP != nullptr) {
        m_upListener = btnUP->AddListener([this] { OnUPClick(); });
    }
    m_levelUpConnection = PlayerProgress::Instance().levelUp.Connect([this](int) { FreshOrderSlots(); });
    m_acceptConnection = OrderBook::Instance().orderAccepted.Connect([this](int) {
        if (FactoryViewMgr::Instance().isOnTeach()) {
            ShowUpFinger();
        }
    });
    m_mergeConnection = m_tray.merged.Connect([this](int id) { OnMerged(id); });
    m_dropConnection = m_tray.droppedBack.Connect([this](int id) { OnDroppedBack(id); });
}

void BattleWindow::ClearMsg()
{
    for (const auto& [type, listener] : MESSAGES) {
        Send::UnregisterMsg(type, BroadcastCallBack::Bind(this, listener));
    }
    if (btnUpgrade != nullptr) {
        btnUpgrade->RemoveListener(m_upgradeListener);
    }
    if (btnSetting != nullptr) {
        btnSetting->RemoveListener(m_settingListener);
    }
    if (btnUP != nullptr) {
        btnUP->RemoveListener(m_upListener);
    }
    PlayerProgress::Instance().levelUp.Disconnect(m_levelUpConnection);
    OrderBook::Instance().orderAccepted.Disconnect(m_acceptConnection);
    m_tray.merged.Disconnect(m_mergeConnection);
    m_tray.droppedBack.Disconnect(m_dropConnection);
}

void BattleWindow::OnOpen()
{
    Send::SendMsg(SendType::OnGameStart);
    WindowMgr::Instance().SetMainScreenInput(true);
    m_tray.FindUICamera();
    PlayerProgress::Instance().Load();
    InitOrderSlots();
    InitLevel();
    PayOwed();
    m_coins.Show(CurrencyMgr::Instance().Coin());
    if (FactoryViewMgr::Instance().isOnTeach()) {
        OpenTeachHints();
    }
    LogInter();
}

std::optional<engine::Vec2> BattleWindow::FactoryBand() const
{
    return ScreenBand::Between(btnUpgrade != nullptr ? btnUpgrade->gameObject().GetComponent<engine::UIRect>() : nullptr,
                               btnUP != nullptr ? btnUP->gameObject().GetComponent<engine::UIRect>() : nullptr);
}

bool BattleWindow::IsOnBattle() const { return WindowMgr::Instance().MainScreenInput(); }

void BattleWindow::InitLevel()
{
    PlayerProgress::Instance().EXPCheck();
    FreshLevelView();
}

void BattleWindow::FreshLevelView()
{
    const PlayerProgress& progress = PlayerProgress::Instance();
    if (txtLevel != nullptr) {
        txtLevel->SetText("LV" + std::to_string(progress.Level()));
    }
    if (imgEXP != nullptr) {
        imgEXP->SetFillAmount(progress.Exp() / PlayerProgress::ExpSpan(progress.Level()));
    }
}

void BattleWindow::AddEXP(const Payload& objs)
{
    const bool paysOwed = objs.size() > 1 && PayloadReader::Read<int>(objs, 1, "AddEXP") == OwedPayout::PAYS_OWED;
    if (std::optional<float> amount = PayloadReader::Read<float>(objs, 0, "AddEXP")) {
        coGetEXPDelay = CoDelegator::Instance().StartCoroutine(CoGetEXP(*amount, paysOwed));
    }
}

engine::Routine BattleWindow::CoGetEXP(float remaining, bool paysOwed)
{
    const float step = remaining / 10.0f;
    OwedPayout& owed = OwedPayout::Instance();
    // Owed experience paid meanwhile (a stop's PayAll) is not paid twice.
    while (remaining > 0.0f && (!paysOwed || owed.Exp() > 0.0f)) {
        const float add = remaining < step ? remaining : step;
        remaining -= paysOwed ? owed.PayExp(add) : PlayerProgress::Instance().Gain(add);
        FreshLevelView();
        co_await engine::Wait(EXP_STEP_DELAY);
    }
}

void BattleWindow::PayOwed()
{
    OwedPayout& owed = OwedPayout::Instance();
    owed.Load();
    if (!owed.Owes()) {
        return;
    }
    const double coin = owed.Coin();
    const float exp = owed.Exp();
    engine::Log::Info("Paying what the last run's completed orders owed: " + NumberText::FormatDouble(coin) +
                      " coins, " + NumberText::FormatFloat(exp) + " experience");
    owed.PayCoin(coin);
    if (exp > 0.0f) {
        Send::SendMsg(SendType::AddEXP, {exp, OwedPayout::PAYS_OWED});
    }
    // A tenth of a point is what the bar shows: rounding left by its steps is not.
    const float shownExp = std::round(exp * 10.0f) / 10.0f;
    MsgTipWindow::ShowTip("Order paid: +{0} coins, +{1} EXP", ShortNumber::Format(coin), NumberText::FormatFloat(shownExp));
}

void BattleWindow::CoinChange(const Payload& objs)
{
    if (std::optional<double> coins = PayloadReader::Read<double>(objs, 0, "CoinChange")) {
        m_coins.Show(*coins);
    }
}

void BattleWindow::ShowPaidCoins(double coins, const engine::Vec3& from)
{
    if (BattleWindow* main = Instance()) {
        main->m_coins.Paid(coins, from);
    }
}

void BattleWindow::OnOtherWindowClose(const Payload& objs)
{
    (void)objs;
    SetShown(imgOrderBG, true);
    LogInter();
}

void BattleWindow::OnUPClick()
{
    isUP = !isUP;
    if (imgUP != nullptr) {
        imgUP->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, isUP ? 180.0f : 0.0f));
    }
    if (isUP) {
        SetShown(imgUpFinger, false);
        if (FactoryViewMgr::Instance().isOnTeach() && SlotZeroHasOrder()) {
            LocalSave::SetBool(TEACH_PANEL, true);
        }
    }
    LogInter();
}

void BattleWindow::OnUpgradeClick()
{
    WindowMgr::Instance().SetMainScreenInput(false);
    SetShown(upgradeFinger, false);
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    LogInter();
}

void BattleWindow::Update()
{
    m_tray.Input(IsOnBattle());
    const bool teach = FactoryViewMgr::Instance().isOnTeach();
    if (teach) {
        DragHint();
    }
    MoveOrderPanel();
    if (teach) {
        PanelHint();
    }
    m_tray.DropBack();
    m_coins.Update(engine::Engine::Instance().GetTime().DeltaTime());
    CoverHints(WindowMgr::Instance().ModalOpen());
}

void BattleWindow::CoverHints(bool covered)
{
    // Every frame, so no list is built: each finger is faded where it is found.
    const float alpha = covered ? 0.0f : 1.0f;
    auto fade = [alpha](engine::GameObject* hint) {
        if (engine::FadeGroup* group = hint != nullptr ? hint->GetComponent<engine::FadeGroup>() : nullptr) {
            group->SetAlpha(alpha);
        }
    };
    fade(upgradeFinger);
    fade(imgUpFinger);
    fade(imgFinger);
    for (auto& [index, slot] : orderDic) {
        fade(slot->FingerObject());
    }
}

void BattleWindow::MoveOrderPanel()
{
    if (orderRect == nullptr) {
        return;
    }
    const engine::Vec3 at(orderRect->AnchoredPosition(), 0.0f);
    const engine::Vec3 target(at.x, isUP ? upOffset.y : downOffset.y, 0.0f);
    if (engine::VectorMath::Distance(at, target) > 0.1f) {
        const float maxStep = moveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
        orderRect->SetAnchoredPosition(engine::Vec2(engine::VectorMath::MoveTowards(at, target, maxStep)));
    }
}

void BattleWindow::LogInter() { AdsManager::LogAndShowInterstitial(); }

// ---------------------------------------------------------------- weapon tray

void BattleWindow::GetWeapon(const Payload& objs)
{
    const std::optional<FloorType> type = PayloadReader::Read<FloorType>(objs, 0, "GetWeapon");
    const std::optional<int> level = PayloadReader::Read<int>(objs, 1, "GetWeapon");
    if (!type || !level) {
        return;
    }
    if (*level < 0 || *level > WeaponTrayView::MAX_WEAPON_LEVEL) {
        engine::Log::Warning("GetWeapon: level " + std::to_string(*level) + " is outside 0 to 4, weapon dropped");
        return;
    }
    if (m_tray.Spawn(*type, *level) != TrayGrid::NO_WEAPON) {
        FreshOrder(*type);
    }
}

void BattleWindow::OnMerged(int weaponID)
{
    if (const WeaponInfo* merged = Tray::Instance().Find(weaponID)) {
        FreshOrder(merged->floorType);
    }
    // A merge ends the tutorial's drag hint.
    isShowFinger = false;
    SetShown(imgFinger, false);
}

void BattleWindow::OnDroppedBack(int weaponID)
{
    if (const WeaponInfo* dropped = Tray::Instance().Find(weaponID)) {
        FreshOrder(dropped->floorType);
    }
}

// ---------------------------------------------------------------- order slots

void BattleWindow::InitOrderSlots()
{
    if (imgOrderBG == nullptr) {
        return;
    }
    const engine::Transform& row = imgOrderBG->GetTransform();
    OrderBook& book = OrderBook::Instance();
    for (int i = 0; i < row.ChildCount(); ++i) {
        if (orderDic.Contains(i)) {
            continue;
        }
        book.AddSlot(i);
        orderDic.Insert(i, std::make_unique<AddOrderProxy>(&row.GetChild(i)->gameObject(), i,
                                                           [this](double coins, const engine::Vec3& from) {
                                                               m_coins.Paid(coins, from);
                                                           }));
        book.RestoreStored(i);
    }
}

AddOrderProxy* BattleWindow::SlotView(int index) const
{
    const std::unique_ptr<AddOrderProxy>* slot = orderDic.Find(index);
    return slot != nullptr ? slot->get() : nullptr;
}

void BattleWindow::FreshOrderSlots()
{
    for (auto& [index, slot] : orderDic) {
        slot->Fresh();
    }
}

bool BattleWindow::OrderCheck(FloorType type)
{
    TrayGrid& grid = Tray::Instance().Grid();
    grid.SpawnPosListCheck(type);
    return !grid.isFull && OrderBook::Instance().Wants(type);
}

bool BattleWindow::OrderCheckOpen(FloorType type)
{
    const std::vector<std::string>& open = WindowMgr::Instance().OpenList();
    if (std::find(open.begin(), open.end(), TYPE_NAME) == open.end()) {
        return false;
    }
    BattleWindow* main = Instance();
    return main != nullptr && main->OrderCheck(type);
}

void BattleWindow::FloorUpgradeCheck(const Payload& objs)
{
    const std::optional<FloorType> type = PayloadReader::ReadFloorType(objs, 0, "FloorUpgradeCheck");
    const std::optional<int> floorLevel = PayloadReader::Read<int>(objs, 1, "FloorUpgradeCheck");
    if (!type || !floorLevel) {
        return;
    }
    for (int index : OrderBook::Instance().FilledByFloor(*type, *floorLevel)) {
        if (AddOrderProxy* slot = SlotView(index)) {
            slot->isFinish(false);
        }
    }
}

void BattleWindow::FreshOrder(FloorType type) { m_delivery.FreshOrder(type); }

void BattleWindow::FinishCheck(const Payload& objs)
{
    const std::optional<FloorType> type = PayloadReader::Read<FloorType>(objs, 0, "FinishCheck");
    const std::optional<int> level = PayloadReader::Read<int>(objs, 1, "FinishCheck");
    if (type && level) {
        m_delivery.FinishCheck(*type, *level);
    }
}

// ---------------------------------------------------------------- tutorial hints

void BattleWindow::OpenTeachHints()
{
    const int floors = FactoryViewMgr::Instance().GetGetCurrentFloorCount();
    if (floors != 1) {
        SetShown(upgradeFinger, floors == 0);
        return;
    }
    // A tutorial order restored from the store: two more free swords (the tray is not
    // stored) and the step reached: the panel finger, or once the panel was raised, the
    // panel up again with the drag hint.
    if (SlotZeroHasOrder() && LocalSave::GetBool(TEACH_PANEL, false)) {
        OnUPClick();
        coShowFingerDelay = CoDelegator::Instance().StartCoroutine(CoShowFingerDelay());
    } else if (SlotZeroHasOrder()) {
        ShowUpFinger();
    } else {
        ShowAddFinger();
    }
}

bool BattleWindow::SlotZeroHasOrder() const
{
    const OrderSlot* slot = OrderBook::Instance().Slot(0);
    return slot != nullptr && slot->refOrder != nullptr;
}

void BattleWindow::OnShowAddFinger(const Payload& objs)
{
    (void)objs;
    ShowAddFinger();
}

void BattleWindow::ShowAddFinger()
{
    if (AddOrderProxy* slot = SlotView(0)) {
        slot->ShowFinger();
    }
}

void BattleWindow::ShowUpFinger()
{
    if (!isUP && imgUpFinger != nullptr) {
        if (btnUP != nullptr) {
            imgUpFinger->GetTransform().SetPosition(btnUP->transform().Position());
        }
        imgUpFinger->SetActive(true);
    }
    coShowFingerDelay = CoDelegator::Instance().StartCoroutine(CoShowFingerDelay());
}

engine::Routine BattleWindow::CoShowFingerDelay()
{
    Send::SendMsg(SendType::GetWeapon, {FloorType::Sword, 0});
    Send::SendMsg(SendType::GetWeapon, {FloorType::Sword, 0});
    co_await engine::Wait(FINGER_DELAY);
    for (const WeaponInfo& info : Tray::Instance().Weapons()) {
        engine::GameObject* item = m_tray.Object(info.id);
        engine::Transform* node = item != nullptr ? &item->GetTransform() : nullptr;
        if (fingerStartPos == nullptr) {
            fingerStartPos = node;
            continue;
        }
        if (fingerMovePos == nullptr && node != fingerStartPos) {
            fingerMovePos = node;
        }
        break;
    }
    // A sword merged or sent away meanwhile (or a full tray) leaves nothing to point at.
    if (imgFinger == nullptr || fingerStartPos == nullptr ||
        m_tray.ListedID(&fingerStartPos->gameObject()) == TrayGrid::NO_WEAPON) {
        co_return;
    }
    imgFinger->GetTransform().SetPosition(fingerStartPos->Position() + fingerOffset);
    isShowFinger = true;
}

void BattleWindow::DragHint()
{
    if (imgFinger == nullptr) {
        return;
    }
    engine::Transform& finger = imgFinger->GetTransform();
    if (imgFinger->ActiveSelf() && fingerMovePos != nullptr) {
        const engine::Vec3 position = finger.Position();
        engine::Vec3 target = fingerMovePos->Position() + fingerOffset;
        target.z = position.z;
        if (engine::VectorMath::Distance(position, target) > FINGER_ARRIVED) {
            const float factor = fingerMoveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
            finger.SetPosition(engine::VectorMath::Slerp(position, target, factor));
        } else if (fingerStartPos != nullptr) {
            engine::Vec3 start = fingerStartPos->Position() + fingerOffset;
            start.z = position.z;
            finger.SetPosition(start);
        }
    }
    if (engine::Engine::Instance().GetInput().PointerDown() && IsOnBattle()) {
        imgFinger->SetActive(false);
    }
    if (!isShowFinger) {
        imgFinger->SetActive(false);
    }
}

void BattleWindow::PanelHint()
{
    if (imgFinger == nullptr || orderRect == nullptr) {
        return;
    }
    if (!isUP) {
        imgFinger->SetActive(false);
        return;
    }
    if (std::abs(orderRect->AnchoredPosition().y - upOffset.y) <= 0.1f && isShowFinger && SlotZeroHasOrder()) {
        imgFinger->SetActive(true);
    }
}
