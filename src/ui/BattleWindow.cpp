/*
 * Runs the main screen: it joins the weapon tray, the order slots, the level bar, the coin counter
 * and the tutorial hints. Bus messages and signals, bound while the window is open, come in here
 * and are passed to the tray, the delivery or the slot views. Update reads tray input, moves the
 * order panel and then refreshes the hints, in that order. The order data lives in OrderBook and
 * the tray data in Tray, while orderDic owns one view for each slot. OnOpen loads the progress
 * before it fills slots and level, and pays what the last run still owed.
 */
#include "ui/BattleWindow.h"

#include "core/CoDelegator.h"
#include "core/NumberText.h"
#include "core/OrderDemand.h"
#include "core/ShortNumber.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/Engine.h"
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

// The delivery and the hints get a lookup instead of the views themselves, because the slots are
// created only in OnOpen; until then SlotView gives null.
BattleWindow::BattleWindow()
    : m_delivery(m_tray, [this](int index) { return SlotView(index); }),
      m_hints(m_tray, [this](int index) { return SlotView(index); })
{
}

BattleWindow::~BattleWindow() = default;

void BattleWindow::InitCtrl()
{
    // A static function is installed, so the question can be asked at times when this window is
    // closed.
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
        // The pivot sits pivot.y times the height above the lower edge: a panel 400 high with
        // pivot 0.5 is raised to y = 200. The x stays as built, so the panel moves only up and
        // down.
        upOffset = engine::Vec3(downOffset.x, orderRect->Pivot().y * orderRect->Size().y, 0.0f);
    }
    synthesis = Util::GetChild(self, "Root/Synthesis");
    // Hidden from the start, whatever state the prefab was saved in.
    SetShown(synthesis, false);
    btnUpgrade = Util::GetChildControl<engine::Button>(self, "Root/btnUpgrade");
    m_tray.InitCtrl(gameObject(), orderRect != nullptr ? orderRect->transform().Parent() : nullptr);
    m_hints.InitCtrl(gameObject());
    btnSetting = Util::GetChildControl<engine::Button>(self, "Root/btnSetting");
}

namespace {

/// The bus messages the main screen listens to while it is open.
using Listener = void (BattleWindow::*)(const Payload&);
// InitMsg and ClearMsg both walk this table, so a message added here is registered and removed
// without further changes.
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
    // The slot views are refreshed on a level-up; the new level itself isn't needed.
    m_levelUpConnection = PlayerProgress::Instance().levelUp.Connect([this](int) { FreshOrderSlots(); });
    // The hint to raise the panel follows an accepted order only while the tutorial runs.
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
    // Removal passes the same object and method as InitMsg did. Without it each reopening would
    // register the listeners once more.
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

// Runs after InitMsg, so the AddEXP message that PayOwed sends already has its listener. Progress
// is loaded before the slots and the level are built, and the coin counter is set after PayOwed,
// so it starts from a sum that includes the payout.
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
        m_hints.Open(isUP, [this] { OnUPClick(); });
    }
    LogInter();
}

// Gives the band between the upgrade button and the panel's button. The result is kept for as long
// as the window size and the panel's height stay the same, so it is measured again on each frame
// in which the panel moves.
std::optional<engine::Vec2> BattleWindow::FactoryBand() const
{
    const engine::Vec2 window = engine::Engine::Instance().GetScreen().Size();
    const float panelY = orderRect != nullptr ? PanelPosition().y : 0.0f;
    if (m_band && m_band->window == window && m_band->panelY == panelY) {
        return m_band->band;
    }
    const std::optional<engine::Vec2> band =
        ScreenBand::Between(btnUpgrade != nullptr ? btnUpgrade->gameObject().GetComponent<engine::UIRect>() : nullptr,
                            btnUP != nullptr ? btnUP->gameObject().GetComponent<engine::UIRect>() : nullptr);
    // A failed measurement is not kept, so the next call tries again.
    m_band = band ? std::optional(MeasuredBand{window, panelY, *band}) : std::nullopt;
    return band;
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

// The payload holds the amount as a float and, optionally, an int marker. Only PAYS_OWED in second
// place makes the gain count against the owed payout; a missing or different marker means an
// ordinary gain.
void BattleWindow::AddEXP(const Payload& objs)
{
    const bool paysOwed = objs.size() > 1 && PayloadReader::Read<int>(objs, 1, "AddEXP") == OwedPayout::PAYS_OWED;
    if (std::optional<float> amount = PayloadReader::Read<float>(objs, 0, "AddEXP")) {
        coGetEXPDelay = CoDelegator::Instance().StartCoroutine(CoGetEXP(*amount, paysOwed));
    }
}

// Pays the amount in about ten equal steps so that the bar fills gradually: 50 goes in as 5 at a
// time, with EXP_STEP_DELAY between steps. What is left falls by the amount the call reports, not
// by the amount asked for. Zero or a negative amount pays nothing.
engine::Routine BattleWindow::CoGetEXP(float remaining, bool paysOwed)
{
    const float step = remaining / 10.0f;
    OwedPayout& owed = OwedPayout::Instance();
    // Owed experience paid meanwhile (a stop's PayAll) is not paid twice.
    while (remaining > 0.0f && (!paysOwed || owed.Exp() > 0.0f)) {
        // Keeps the last step from paying more than is left when float rounding leaves a remainder
        // smaller than a step.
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
    // Both sums are copied before anything is paid, because the tip below still has to name them
    // after the debt has shrunk.
    const double coin = owed.Coin();
    const float exp = owed.Exp();
    engine::Log::Info("Paying what the last run's completed orders owed: " + NumberText::FormatDouble(coin) +
                      " coins, " + NumberText::FormatFloat(exp) + " experience");
    owed.PayCoin(coin);
    if (exp > 0.0f) {
        // Sent with the marker, so the experience passes through AddEXP and CoGetEXP in steps and
        // is taken off the debt as it goes, while the coins are paid at once.
        Send::SendMsg(SendType::AddEXP, {exp, OwedPayout::PAYS_OWED});
    }
    // A tenth of a point is what the bar shows: rounding left by its steps is not.
    const float shownExp = std::round(exp * 10.0f) / 10.0f;
    // An owed 12.34 experience is shown as 12.3; the payment itself is not rounded.
    MsgTipWindow::ShowTip("Order paid: +{0} coins, +{1} EXP", ShortNumber::Format(coin), NumberText::FormatFloat(shownExp));
}

void BattleWindow::CoinChange(const Payload& objs)
{
    if (std::optional<double> coins = PayloadReader::Read<double>(objs, 0, "CoinChange")) {
        m_coins.Show(*coins);
    }
}

// Lets code without a pointer to the main screen start the coin effect; without the window's asset
// the call does nothing.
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

// Only flips the state and the arrow; the panel itself travels over the next frames, in
// MoveOrderPanel.
void BattleWindow::OnUPClick()
{
    isUP = !isUP;
    if (imgUP != nullptr) {
        imgUP->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, isUP ? 180.0f : 0.0f));
    }
    if (isUP) {
        m_hints.OnPanelRaised();
    }
    LogInter();
}

void BattleWindow::OnUpgradeClick()
{
    // With this off IsOnBattle is false, so Update tells the tray to take no input while the
    // upgrade window is up.
    WindowMgr::Instance().SetMainScreenInput(false);
    m_hints.HideUpgradeFinger();
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    LogInter();
}

// The order matters: the panel moves before PanelHint is asked, so the hint judges this frame's
// height and not the last one's. The tutorial state is read once, after the tray input, and both
// hint calls of the frame use that value.
void BattleWindow::Update()
{
    m_tray.Input(IsOnBattle());
    const bool teach = FactoryViewMgr::Instance().isOnTeach();
    if (teach) {
        m_hints.DragHint(IsOnBattle());
    }
    const std::optional<float> panelY = MoveOrderPanel();
    if (teach) {
        m_hints.PanelHint(isUP, PanelArrived(panelY));
    }
    m_tray.DropBack();
    m_coins.Update(engine::Engine::Instance().GetTime().DeltaTime());
    m_hints.Cover(WindowMgr::Instance().ModalOpen(), static_cast<int>(orderDic.Size()));
}

// Moves the panel one frame's step towards its raised or lowered place and returns its height
// afterwards, or nothing when there is no panel.
std::optional<float> BattleWindow::MoveOrderPanel()
{
    if (orderRect == nullptr) {
        return std::nullopt;
    }
    const engine::Vec3 at(PanelPosition(), 0.0f);
    const engine::Vec3 target(at.x, isUP ? upOffset.y : downOffset.y, 0.0f);
    // Within 0.1 the panel counts as arrived and is no longer moved, which spares a layout change
    // on each idle frame.
    if (engine::VectorMath::Distance(at, target) <= 0.1f) {
        return at.y;
    }
    // Scaled by the frame time, so the speed doesn't depend on the frame rate: a moveSpeed of 1000
    // and a frame of 0.02 s allow 20 units. MoveTowards stops at the target.
    const float maxStep = moveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
    orderRect->SetAnchoredPosition(engine::Vec2(engine::VectorMath::MoveTowards(at, target, maxStep)));
    return PanelPosition().y;
}

// Returns the panel's anchored position from a copy that is measured again only when something it
// depends on has changed. Needs orderRect to be set; both callers check that first.
engine::Vec2 BattleWindow::PanelPosition() const
{
    // The anchored position follows the panel's place and its parents' rectangles up to the
    // canvas: their transforms (the world version, current once the matrix is), their
    // layout and the window's size.
    const engine::Transform& node = orderRect->transform();
    // Called for its effect, the result being unused: otherwise the version read next could still
    // be the old one and an outdated position would pass as current.
    node.LocalToWorldMatrix();
    const unsigned worldVersion = node.WorldVersion();
    const unsigned layoutVersion = engine::UIRect::LayoutVersion();
    const engine::Vec2 window = engine::Engine::Instance().GetScreen().Size();
    if (!m_panel || m_panel->worldVersion != worldVersion || m_panel->layoutVersion != layoutVersion ||
        m_panel->window != window) {
        m_panel = MeasuredPanel{worldVersion, layoutVersion, window, orderRect->AnchoredPosition()};
    }
    return m_panel->position;
}

// True only near the raised place, with the same 0.1 at which MoveOrderPanel stops; a panel
// resting in the lowered place or a missing one gives false.
bool BattleWindow::PanelArrived(std::optional<float> panelY) const
{
    return panelY && std::abs(*panelY - upOffset.y) <= 0.1f;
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
    // Both ends are valid levels; anything else is logged and never reaches the tray.
    if (*level < 0 || *level > WeaponTrayView::MAX_WEAPON_LEVEL) {
        engine::Log::Warning("GetWeapon: level " + std::to_string(*level) + " is outside 0 to 4, weapon dropped");
        return;
    }
    // When the tray gives no weapon back, nothing has changed for the orders, so they aren't
    // refreshed.
    if (m_tray.Spawn(*type, *level) != TrayGrid::NO_WEAPON) {
        FreshOrder(*type);
    }
}

void BattleWindow::OnMerged(int weaponID)
{
    // The id may no longer be in the tray by the time the signal arrives; then the orders are left
    // alone, but the drag hint still ends.
    if (const WeaponInfo* merged = Tray::Instance().Find(weaponID)) {
        FreshOrder(merged->floorType);
    }
    m_hints.EndDragHint();
}

void BattleWindow::OnDroppedBack(int weaponID)
{
    // Once the weapon is back in the tray, orders for its floor type are looked at again.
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
        // OnOpen runs on every opening; slots made earlier keep their view and their order.
        if (orderDic.Contains(i)) {
            continue;
        }
        // The book gets the slot first, then the view is made, and the stored order is restored
        // last, when both are in place for it.
        book.AddSlot(i);
        orderDic.Insert(i, std::make_unique<AddOrderProxy>(&row.GetChild(i)->gameObject(), i,
                                                           [this](double coins, const engine::Vec3& from) {
                                                               m_coins.Paid(coins, from);
                                                           }));
        book.RestoreStored(i);
    }
}

// Gives null for an index without a slot. The view stays owned by orderDic, so callers must not
// delete it.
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
    // Most arrivals are wanted by no slot: the cheap question first.
    if (!OrderBook::Instance().Wants(type)) {
        return false;
    }
    TrayGrid& grid = Tray::Instance().Grid();
    // Must come directly before isFull is read, so that the answer is about this type and the tray
    // as it is now.
    grid.SpawnPosListCheck(type);
    return !grid.isFull;
}

bool BattleWindow::OrderCheckOpen(FloorType type)
{
    // The open list is asked before Instance(), which would otherwise load and create the whole
    // window just to answer no.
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
        // The book may name a slot that has no view yet, as before the first OnOpen; it is
        // skipped.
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
    // Level 0 is a valid value: the test is whether both were read, not whether they are non-zero.
    if (type && level) {
        m_delivery.FinishCheck(*type, *level);
    }
}

// ---------------------------------------------------------------- tutorial hints

void BattleWindow::OnShowAddFinger(const Payload& objs)
{
    (void)objs;
    ShowAddFinger();
}

void BattleWindow::ShowAddFinger() { m_hints.ShowAddFinger(); }

// Hands over the panel's present state, since the hint depends on whether the panel is already up.
void BattleWindow::ShowUpFinger() { m_hints.ShowUpFinger(isUP); }
