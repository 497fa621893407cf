#include "ui/BattleWindow.h"

#include "core/CoDelegator.h"
#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/OrderDemand.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/StoredInt.h"
#include "core/Util.h"
#include "engine/Body2D.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Text.h"
#include "engine/UIRaycast.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefOrder.h"
#include "scene/FXMgr.h"
#include "services/AdsManager.h"
#include "ui/AddOrderProxy.h"
#include "ui/OrderProxy.h"
#include "ui/OrderValue.h"
#include "ui/UpgradeWindow.h"
#include "scene/FactoryViewMgr.h"
#include "ui/WeaponShape.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

/// Counts of more digits than this are shortened with unit suffixes.
constexpr int COIN_DIGITS = 10;

/// The whole part of a count below 10^COIN_DIGITS in plain digits (never an exponent).
std::string WholeText(double value)
{
    std::array<char, 32> digits{};
    auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), std::trunc(value),
                                      std::chars_format::fixed, 0);
    return error == std::errc() ? std::string(digits.data(), end) : "0";
}

/// A floor's weapon type from a payload element: a FloorType, or a floor's BuildType or
/// number (0 to 4, the same values). Logs the mismatch and gives nothing otherwise.
std::optional<FloorType> ReadFloorType(const Payload& objs, size_t index, std::string_view listener)
{
    std::optional<int> value;
    if (index < objs.size()) {
        if (const FloorType* type = std::get_if<FloorType>(&objs[index])) {
            return *type;
        }
        if (const BuildType* build = std::get_if<BuildType>(&objs[index])) {
            value = static_cast<int>(*build);
        } else if (const int* number = std::get_if<int>(&objs[index])) {
            value = *number;
        }
    }
    if (value && *value >= 0 && *value < static_cast<int>(FloorType::empty)) {
        return static_cast<FloorType>(*value);
    }
    engine::Log::Error(std::string(listener) + ": payload element " + std::to_string(index) + " is not a floor type");
    return std::nullopt;
}

/// Orders a floor of `floorLevel` fills with its own output: weapons of tray level floorLevel / 5.
constexpr int FLOOR_LEVELS_PER_WEAPON_LEVEL = 5;
constexpr int MAX_FLOOR_LEVEL = 20;
/// Seconds a weapon waits in the tray before flying to its slot.
constexpr float GET_MOVE_DELAY = 0.5f;
/// Seconds between two leftover sales.
constexpr float RECOVERY_DELAY = 0.1f;

} // namespace

BattleWindow::BattleWindow() = default;

BattleWindow::~BattleWindow() = default;

float BattleWindow::ExpSpan(int level) { return static_cast<float>(PER_ADD_EXP * level + BASE_EXP - 1); }

void BattleWindow::SetLevel(int level)
{
    m_level = level;
    LocalSave::SetInt(LEVEL, level);
}

void BattleWindow::SetExp(float value)
{
    m_exp = value;
    LocalSave::SetFloat(EXP, value);
}

void BattleWindow::LoadLevelAndExp()
{
    const StoredInt level = StoredInt::Read(LEVEL, 1, 1, MAX_LEVEL);
    if (level.inRange) {
        SetLevel(level.value);
    } else {
        m_level = level.value;
    }
    const float stored = LocalSave::GetFloat(EXP, 0.0f);
    if (std::isfinite(stored) && stored >= 0.0f && stored <= MAX_STORED_EXP) {
        SetExp(stored);
    } else {
        engine::Log::Warning("Stored EXP = " + NumberText::FormatFloat(stored) + " is not a usable experience; using 0");
        m_exp = 0.0f;
    }
}

void BattleWindow::InitCtrl()
{
    OrderDemand::Install(&BattleWindow::OrderCheckOpen);
    const engine::GameObject* self = &gameObject();
    imgEXP = Util::GetChildControl<engine::Image>(self, "Root/imgEXP/imgEXP");
    txtLevel = Util::GetChildControl<engine::Text>(self, "Root/imgEXP/txtLevel");
    txtMoney = Util::GetChildControl<engine::Text>(self, "Root/imgMoney/txtMoney");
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
    if (synthesis != nullptr) {
        synthesis->SetActive(false);
    }
    imgUpFinger = Util::GetChild(self, "Root/OrderBG/imgUpFinger");
    btnUpgrade = Util::GetChildControl<engine::Button>(self, "Root/btnUpgrade");
    upgradeFinger = Util::GetChild(self, "Root/btnUpgrade/UpgradeFinger");
    InitTrayCtrl();
    InitRefOrder();
    imgFinger = Util::GetChild(self, "Root/OrderBG/imgFinger");
}

void BattleWindow::InitMsg()
{
    Send::RegisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &BattleWindow::AddEXP));
    if (btnUpgrade != nullptr) {
        m_upgradeListener = btnUpgrade->AddListener([this] { OnUpgradeClick(); });
    }
    Send::RegisterMsg(SendType::OnOtherWindowClose, BroadcastCallBack::Bind(this, &BattleWindow::OnOtherWindowClose));
    Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &BattleWindow::CoinChange));
    Send::RegisterMsg(SendType::FreshAddOrder, BroadcastCallBack::Bind(this, &BattleWindow::FreshAddOrder));
    Send::RegisterMsg(SendType::FinishCheck, BroadcastCallBack::Bind(this, &BattleWindow::FinishCheck));
    Send::RegisterMsg(SendType::FloorUpgradeCheck, BroadcastCallBack::Bind(this, &BattleWindow::FloorUpgradeCheck));
    if (btnUP != nullptr) {
        m_upListener = btnUP->AddListener([this] { OnUPClick(); });
    }
    Send::RegisterMsg(SendType::GetWeapon, BroadcastCallBack::Bind(this, &BattleWindow::GetWeapon));
}

void BattleWindow::ClearMsg()
{
    Send::UnregisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &BattleWindow::AddEXP));
    if (btnUpgrade != nullptr) {
        btnUpgrade->RemoveListener(m_upgradeListener);
    }
    Send::UnregisterMsg(SendType::OnOtherWindowClose, BroadcastCallBack::Bind(this, &BattleWindow::OnOtherWindowClose));
    Send::UnregisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &BattleWindow::CoinChange));
    Send::UnregisterMsg(SendType::FreshAddOrder, BroadcastCallBack::Bind(this, &BattleWindow::FreshAddOrder));
    Send::UnregisterMsg(SendType::FinishCheck, BroadcastCallBack::Bind(this, &BattleWindow::FinishCheck));
    Send::UnregisterMsg(SendType::FloorUpgradeCheck, BroadcastCallBack::Bind(this, &BattleWindow::FloorUpgradeCheck));
    if (btnUP != nullptr) {
        btnUP->RemoveListener(m_upListener);
    }
    Send::UnregisterMsg(SendType::GetWeapon, BroadcastCallBack::Bind(this, &BattleWindow::GetWeapon));
}

void BattleWindow::OnOpen()
{
    Send::SendMsg(SendType::OnGameStart);
    isOnBattle = true;
    FindUICamera();
    LoadLevelAndExp();
    InitOrderSlots();
    InitLevel();
    if (txtMoney != nullptr) {
        txtMoney->SetText(CoinText(CurrencyMgr::Instance().Coin(), true));
    }
    if (FactoryViewMgr::Instance().isOnTeach()) {
        OpenTeachHints();
    }
    LogInter();
}

void BattleWindow::InitLevel()
{
    EXPCheck();
    FreshLevelView();
}

void BattleWindow::EXPCheck()
{
    while (exp() > ExpSpan(Level()) && Level() < MAX_LEVEL) {
        SetExp(exp() - ExpSpan(Level()));
        LevelUp();
    }
}

void BattleWindow::LevelUp()
{
    SetLevel(StoredInt::Increment(Level(), MAX_LEVEL));
    FreshOrderSlots();
}

void BattleWindow::FreshLevelView()
{
    if (txtLevel != nullptr) {
        txtLevel->SetText("LV" + std::to_string(Level()));
    }
    if (imgEXP != nullptr) {
        imgEXP->SetFillAmount(exp() / ExpSpan(Level()));
    }
}

void BattleWindow::AddEXP(const Payload& objs)
{
    if (std::optional<float> amount = PayloadReader::Read<float>(objs, 0, "AddEXP")) {
        coGetEXPDelay = CoDelegator::Instance().StartCoroutine(CoGetEXP(*amount));
    }
}

engine::Routine BattleWindow::CoGetEXP(float remaining)
{
    const float step = remaining / 10.0f;
    while (remaining > 0.0f) {
        const float add = remaining < step ? remaining : step;
        const float span = ExpSpan(Level());
        if (exp() + add > span) {
            // The bar fills exactly; what did not fit stays in `remaining`.
            remaining -= span - exp();
            SetExp(span);
        } else {
            SetExp(exp() + add);
            remaining -= add;
        }
        if (exp() / span >= 1.0f) {
            SetExp(0.0f);
            LevelUp();
        }
        FreshLevelView();
        co_await engine::Wait(EXP_STEP_DELAY);
    }
}

void BattleWindow::CoinChange(const Payload& objs)
{
    if (std::optional<double> coins = PayloadReader::Read<double>(objs, 0, "CoinChange"); coins && txtMoney != nullptr) {
        txtMoney->SetText(CoinText(*coins, false));
    }
}

std::string BattleWindow::CoinText(double coins, bool keepFraction)
{
    if (std::isnan(coins)) {
        return "0";
    }
    if (coins < 0.0) {
        const std::string magnitude = CoinText(-coins, keepFraction);
        return magnitude == "0" ? magnitude : "-" + magnitude;
    }
    const double limit = std::pow(10.0, COIN_DIGITS);
    int units = 0;
    while (coins >= limit && std::isfinite(coins) && units < ToolMgr::Instance().UnitCount()) {
        coins /= 1000.0;
        ++units;
    }
    if (units > 0) {
        return WholeText(coins) + ToolMgr::Instance().GetUnit(units);
    }
    return keepFraction && coins != std::trunc(coins) ? NumberText::FormatDouble(coins) : WholeText(coins);
}

void BattleWindow::OnOtherWindowClose(const Payload& objs)
{
    (void)objs;
    if (imgOrderBG != nullptr) {
        imgOrderBG->SetActive(true);
    }
    LogInter();
}

void BattleWindow::OnUPClick()
{
    if (isUP) {
        isUP = false;
        if (imgUP != nullptr) {
            imgUP->SetLocalEulerAngles(engine::Vec3(0.0f));
        }
    } else {
        isUP = true;
        if (imgUP != nullptr) {
            imgUP->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 180.0f));
        }
        if (imgUpFinger != nullptr) {
            imgUpFinger->SetActive(false);
        }
    }
    LogInter();
}

void BattleWindow::OnUpgradeClick()
{
    isOnBattle = false;
    if (upgradeFinger != nullptr) {
        upgradeFinger->SetActive(false);
    }
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    LogInter();
}

void BattleWindow::Update()
{
    TrayInput();
    const bool teach = FactoryViewMgr::Instance().isOnTeach();
    if (teach) {
        DragHint();
    }
    MoveOrderPanel();
    if (teach) {
        PanelHint();
    }
    DropBack();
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

void BattleWindow::InitTrayCtrl()
{
    if (engine::GameObject* container = Util::GetChild(&gameObject(), "Root/OrderBG/Weapon")) {
        weapon = &container->GetTransform();
    }
    SpawnPosDicInit();
}

void BattleWindow::FindUICamera()
{
    const engine::Transform* canvas = transform().Parent();
    const engine::Transform* root = canvas != nullptr ? canvas->Parent() : nullptr;
    engine::Transform* node = root != nullptr ? root->Find("UICamera") : nullptr;
    UICamera = node != nullptr ? node->gameObject().GetComponent<engine::Camera>() : nullptr;
}

void BattleWindow::SpawnPosDicInit() { m_grid.SpawnPosDicInit(); }

void BattleWindow::SpawnPosListCheck(FloorType type) { m_grid.SpawnPosListCheck(type); }

void BattleWindow::RemoveWeaponInfo(const engine::GameObject* object) { m_grid.RemoveWeaponInfo(object); }

void BattleWindow::WeaponPosInfoReset() { m_grid.WeaponPosInfoReset(); }

namespace {

/// Shows the level's image (the child named by the level) and hides the others.
void ShowLevel(engine::GameObject& item, int level)
{
    const engine::Transform& node = item.GetTransform();
    for (engine::Transform* child : node.Children()) {
        if (child->gameObject().ActiveSelf()) {
            child->gameObject().SetActive(false);
        }
    }
    if (engine::Transform* shown = node.Find(std::to_string(level))) {
        shown->gameObject().SetActive(true);
    }
}

void PlaceLevelImages(const engine::Transform& node, const engine::Vec2& offset)
{
    for (engine::Transform* child : node.Children()) {
        if (engine::UIRect* rect = child->gameObject().GetComponent<engine::UIRect>()) {
            rect->SetAnchoredPosition(offset);
        }
    }
}

/// The index of the first active child, or nothing.
std::optional<int> ActiveChildIndex(const engine::Transform& node)
{
    for (int index = 0; index < node.ChildCount(); ++index) {
        if (node.GetChild(index)->gameObject().ActiveSelf()) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace

void BattleWindow::GetWeapon(const Payload& objs)
{
    const std::optional<FloorType> type = PayloadReader::Read<FloorType>(objs, 0, "GetWeapon");
    const std::optional<int> level = PayloadReader::Read<int>(objs, 1, "GetWeapon");
    if (!type || !level) {
        return;
    }
    if (*level < 0 || *level > MAX_WEAPON_LEVEL) {
        engine::Log::Warning("GetWeapon: level " + std::to_string(*level) + " is outside 0 to 4, weapon dropped");
        return;
    }
    SpawnPosListCheck(*type);
    if (isFull()) {
        return;
    }
    const std::vector<int>& columns = m_grid.spawnPosList;
    const int column = columns[static_cast<size_t>(
        engine::Engine::Instance().GetRandom().Range(0, static_cast<int>(columns.size())))];
    engine::GameObject* item =
        InstantiateMgr::Instance().GetFromObjectPool(WEAPON_POOL_PATH, "img" + ToString(*type));
    if (item == nullptr) {
        return;
    }
    item->SetActive(true);
    ShowLevel(*item, *level);
    engine::Transform& node = item->GetTransform();
    node.SetParent(weapon, false);
    node.SetLocalScale(scale);
    node.SetLocalPosition(engine::Vec3(WeaponPos[static_cast<size_t>(column)], offsetY, 0.0f));
    const WeaponShape& shape = WeaponShape::Of(*type);
    PlaceLevelImages(node, shape.offset);
    for (int k = column; k < column + shape.columns; ++k) {
        m_grid.BlockColumn(k);
        coRemoveCheckPos = CoDelegator::Instance().StartCoroutine(CoRemoveCheckPos(k));
    }
    auto info = std::make_shared<WeaponInfo>(item, *type, *level);
    weaponList.push_back(info);
    m_grid.Enter(info, column);
    FreshOrder(*type);
}

engine::Routine BattleWindow::CoRemoveCheckPos(int column)
{
    co_await engine::Wait(CHECK_POS_DELAY);
    m_grid.UnblockColumn(column);
}

void BattleWindow::TrayInput()
{
    const engine::Input& input = engine::Engine::Instance().GetInput();
    if (input.PointerDown() && isOnBattle && !PointerOverOtherInterface()) {
        ClickCheck();
    }
    if (input.PointerHeld()) {
        OnDrag();
    }
    if (input.PointerUp() && getWeapon != nullptr) {
        OnRelease();
    }
}

bool BattleWindow::PointerOverOtherInterface() const
{
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    const engine::Graphic* top = engine::UIRaycast::TopmostGraphic(pointer);
    return top != nullptr && !top->transform().IsChildOf(transform());
}

engine::GameObject* BattleWindow::WeaponUnderPointer() const
{
    if (UICamera == nullptr || weapon == nullptr) {
        return nullptr;
    }
    const engine::UIRoot* root = engine::UIRoot::Of(*weapon);
    if (root == nullptr) {
        return nullptr;
    }
    // The ray runs along the interface camera's view through the pointer's canvas point, so
    // it meets what the player sees under the pointer whatever the window's letterbox.
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    const engine::Vec3 local = root->CanvasToRootLocal(engine::UIRoot::ScreenToCanvas(pointer));
    const engine::Vec3 onCanvas(root->transform().LocalToWorldMatrix() * engine::Vec4(local, 1.0f));
    const engine::Transform& eye = UICamera->transform();
    const engine::Vec3 forward = eye.Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    const engine::Vec3 origin = onCanvas - forward * glm::dot(onCanvas - eye.Position(), forward);
    std::optional<engine::RaycastHit> hit = engine::Engine::Instance().GetPhysics().Raycast(
        engine::Ray{origin, forward}, std::numeric_limits<float>::infinity(), 1u << UI_LAYER);
    return hit ? &hit->collider->gameObject() : nullptr;
}

bool BattleWindow::InWeaponList(const engine::Transform* node) const
{
    return std::any_of(weaponList.begin(), weaponList.end(),
                       [node](const std::shared_ptr<WeaponInfo>& info) { return info->trans == node; });
}

engine::Transform* BattleWindow::HeldImage() const
{
    return getWeapon != nullptr ? getWeapon->GetChild(getLevel) : nullptr;
}

void BattleWindow::ClickCheck()
{
    getWeapon = nullptr;
    engine::GameObject* hit = WeaponUnderPointer();
    if (hit == nullptr) {
        return;
    }
    const engine::Body2D* body = hit->GetComponent<engine::Body2D>();
    // A weapon already sent to an order (no longer listed) stays visible a moment but is not
    // the player's any more.
    if (body == nullptr || body->Speed() >= PICK_SPEED || !InWeaponList(&hit->GetTransform())) {
        return;
    }
    std::optional<int> level = ActiveChildIndex(hit->GetTransform());
    if (!level) {
        return;
    }
    getWeapon = &hit->GetTransform();
    getType = hit->Name();
    getLevel = *level;
    engine::Transform* image = HeldImage();
    startPos = image->Position();
    image->SetPosition(startPos - engine::Vec3(0.0f, 0.0f, HOLD_LIFT));
    if (orderRect != nullptr) {
        getWeapon->SetParent(orderRect->transform().Parent(), true);
    }
    const engine::UIRect* rect = image->gameObject().GetComponent<engine::UIRect>();
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    offPos = rect != nullptr ? rect->ScreenPointToLocal(pointer).value_or(engine::Vec2(0.0f)) : engine::Vec2(0.0f);
}

void BattleWindow::OnDrag()
{
    engine::Transform* image = HeldImage();
    engine::UIRect* rect = image != nullptr ? image->gameObject().GetComponent<engine::UIRect>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    const engine::Vec2 pointer = engine::Engine::Instance().GetInput().PointerPosition();
    if (std::optional<engine::Vec2> local = rect->ScreenPointToLocal(pointer)) {
        mousePos = *local;
        rect->SetAnchoredPosition(rect->AnchoredPosition() + mousePos - offPos);
    }
}

void BattleWindow::OnRelease()
{
    getWeapon->SetParent(weapon, true);
    Util::SetPosZ(HeldImage(), 0.0f);
    if (!WeaponUpgradeCheck()) {
        isBack = true;
    }
}

void BattleWindow::DropBack()
{
    if (!isBack) {
        return;
    }
    if (engine::Transform* image = HeldImage()) {
        image->SetPosition(startPos);
    }
    isBack = false;
    getWeapon = nullptr;
}

bool BattleWindow::WeaponUpgradeCheck()
{
    engine::GameObject* hit = WeaponUnderPointer();
    if (hit == nullptr || &hit->GetTransform() == getWeapon || hit->Name() != getType ||
        !InWeaponList(&hit->GetTransform())) {
        return false;
    }
    engine::Transform& target = hit->GetTransform();
    for (int index = 0; index < target.ChildCount(); ++index) {
        if (target.GetChild(index)->gameObject().ActiveSelf() && index == getLevel && getLevel < MAX_WEAPON_LEVEL) {
            Merge(&target, index);
            return true;
        }
    }
    return false;
}

void BattleWindow::Merge(engine::Transform* target, int level)
{
    engine::Transform* held = getWeapon;
    std::erase_if(weaponList, [held](const std::shared_ptr<WeaponInfo>& info) { return info->trans == held; });
    RemoveWeaponInfo(&held->gameObject());
    if (engine::Transform* image = HeldImage()) {
        image->gameObject().SetActive(false);
        image->SetPosition(startPos);
    }
    InstantiateMgr::Instance().RecoveryObject(&held->gameObject());
    target->GetChild(level)->gameObject().SetActive(false);
    if (engine::Transform* next = target->GetChild(level + 1)) {
        next->gameObject().SetActive(true);
    }
    // By index, re-reading the size: offering a weapon to an order takes it off the list.
    for (size_t index = 0; index < weaponList.size(); ++index) {
        if (weaponList[index]->trans == target) {
            ++weaponList[index]->level;
            FreshOrder(weaponList[index]->floorType);
        }
    }
    getWeapon = nullptr;
    // A merge ends the tutorial's drag hint.
    isShowFinger = false;
    if (imgFinger != nullptr) {
        imgFinger->SetActive(false);
    }
}

// ---------------------------------------------------------------- order slots

void BattleWindow::InitRefOrder()
{
    for (const auto& [id, record] : RefOrder::cacheMap) {
        refOrderDic.TryInsert(id, &record);
    }
}

void BattleWindow::InitOrderSlots()
{
    if (imgOrderBG == nullptr) {
        return;
    }
    const engine::Transform& row = imgOrderBG->GetTransform();
    for (int i = 0; i < row.ChildCount(); ++i) {
        if (orderDic.Contains(i)) {
            continue;
        }
        AddOrderProxy& slot = *orderDic.Insert(i, std::make_unique<AddOrderProxy>(&row.GetChild(i)->gameObject(), i));
        const std::string text = LocalSave::GetString(OrderProxy::SlotKey(i), "");
        if (!text.empty()) {
            GiveStoredOrder(slot, std::nullopt, text);
        }
    }
}

void BattleWindow::GiveStoredOrder(AddOrderProxy& slot, std::optional<int> orderID, const std::string& text)
{
    const std::optional<OrderValue> value = OrderValue::Parse(text);
    const RefOrder* const* order = value ? refOrderDic.Find(orderID.value_or(value->orderID)) : nullptr;
    if (!value || order == nullptr) {
        engine::Log::Warning(OrderProxy::SlotKey(slot.index) + " = \"" + text +
                             "\" is not an order of the table; the slot stays free");
        return;
    }
    slot.SetData(**order, *value);
}

void BattleWindow::FreshAddOrder(const Payload& objs)
{
    const std::optional<int> orderID = PayloadReader::Read<int>(objs, 0, "FreshAddOrder");
    const std::optional<int> slotIndex = PayloadReader::Read<int>(objs, 1, "FreshAddOrder");
    const std::optional<std::string> text = PayloadReader::Read<std::string>(objs, 2, "FreshAddOrder");
    if (!orderID || !slotIndex || !text) {
        return;
    }
    std::unique_ptr<AddOrderProxy>* slot = orderDic.Find(*slotIndex);
    if (slot == nullptr) {
        engine::Log::Warning("FreshAddOrder: no order slot " + std::to_string(*slotIndex));
        return;
    }
    GiveStoredOrder(**slot, *orderID, *text);
}

void BattleWindow::FreshOrderSlots()
{
    for (auto& [index, slot] : orderDic) {
        slot->Fresh();
    }
}

bool BattleWindow::OrderCheck(FloorType type)
{
    SpawnPosListCheck(type);
    if (isFull()) {
        return false;
    }
    return std::any_of(orderDic.begin(), orderDic.end(),
                       [type](const auto& entry) { return entry.second->needType == type; });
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
    const std::optional<FloorType> type = ReadFloorType(objs, 0, "FloorUpgradeCheck");
    const std::optional<int> floorLevel = PayloadReader::Read<int>(objs, 1, "FloorUpgradeCheck");
    if (!type || !floorLevel || *floorLevel == MAX_FLOOR_LEVEL) {
        return;
    }
    const int filledLevel = *floorLevel / FLOOR_LEVELS_PER_WEAPON_LEVEL + 1;
    for (auto& [index, slot] : orderDic) {
        if (slot->needType == *type && slot->refOrder != nullptr && slot->refOrder->level == filledLevel) {
            slot->isFinish(false);
        }
    }
}

void BattleWindow::FreshOrder(FloorType type)
{
    for (auto& [index, slot] : orderDic) {
        if (slot->needType != type || slot->refOrder == nullptr) {
            continue;
        }
        bool sent = false;
        for (size_t k = 0; k < weaponList.size();) {
            const std::shared_ptr<WeaponInfo> candidate = weaponList[k];
            if (candidate->floorType != type || candidate->level + 1 != slot->refOrder->level ||
                slot->WeaponNum >= slot->needNum || IsHeld(*candidate)) {
                ++k;
                continue;
            }
            ++slot->WeaponNum;
            weaponList.erase(weaponList.begin() + static_cast<std::ptrdiff_t>(k));
            coGetMoveDelay = CoDelegator::Instance().StartCoroutine(COGetMoveDelay(slot.get(), candidate));
            sent = true;
        }
        if (sent) {
            return;
        }
    }
}

engine::Routine BattleWindow::COGetMoveDelay(AddOrderProxy* slot, std::shared_ptr<WeaponInfo> weaponInfo)
{
    const int serial = slot->OrderSerial();
    co_await engine::Wait(GET_MOVE_DELAY);
    const engine::Vec3 from = weaponInfo->trans != nullptr ? weaponInfo->trans->Position() : slot->Position();
    const engine::UIRoot* space = slot->itemGO != nullptr ? engine::UIRoot::Of(slot->itemGO->GetTransform()) : nullptr;
    FXMgr::Instance().ShowSynFX(
        "Syn", from, slot->Position(),
        [slot, serial] {
            if (slot->OrderSerial() == serial) {
                slot->FreshNum(1);
            }
        },
        space != nullptr ? &space->transform() : nullptr);
    RecycleWeapon(*weaponInfo);
}

void BattleWindow::FinishCheck(const Payload& objs)
{
    const std::optional<FloorType> type = PayloadReader::Read<FloorType>(objs, 0, "FinishCheck");
    const std::optional<int> level = PayloadReader::Read<int>(objs, 1, "FinishCheck");
    if (!type || !level) {
        return;
    }
    const bool wanted = std::any_of(orderDic.begin(), orderDic.end(),
                                    [type](const auto& entry) { return entry.second->needType == *type; });
    if (!wanted) {
        coRecoveryWeaponDelay = CoDelegator::Instance().StartCoroutine(CORecoveryWeaponDelay(*type));
        return;
    }
    for (size_t k = 0; k < weaponList.size();) {
        const std::shared_ptr<WeaponInfo> leftover = weaponList[k];
        if (leftover->floorType != *type || leftover->level + 1 != *level || IsHeld(*leftover)) {
            ++k;
            continue;
        }
        if (leftover->trans != nullptr) {
            Send::SendMsg(SendType::PlayFX, {std::string("Coin"), leftover->trans->Position()});
        }
        RecycleWeapon(*leftover);
        weaponList.erase(weaponList.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

engine::Routine BattleWindow::CORecoveryWeaponDelay(FloorType type)
{
    for (size_t k = 0; k < weaponList.size();) {
        const std::shared_ptr<WeaponInfo> leftover = weaponList[k];
        if (leftover->floorType != type || IsHeld(*leftover)) {
            ++k;
            continue;
        }
        if (leftover->trans != nullptr) {
            Send::SendMsg(SendType::PlayFX, {std::string("Coin"), leftover->trans->Position()});
        }
        CurrencyMgr& currency = CurrencyMgr::Instance();
        currency.SetCoin(currency.Coin() + FactoryMgr::Instance().GetFloorCoin(leftover->level * FLOOR_LEVELS_PER_WEAPON_LEVEL));
        RecycleWeapon(*leftover);
        weaponList.erase(weaponList.begin() + static_cast<std::ptrdiff_t>(k));
        co_await engine::Wait(RECOVERY_DELAY);
        // The list may have changed during the wait: walk it again from the front.
        k = 0;
    }
}

void BattleWindow::RecycleWeapon(const WeaponInfo& weaponInfo)
{
    engine::GameObject* item = weaponInfo.itemGO;
    if (item == nullptr) {
        return;
    }
    if (engine::Transform* image = item->GetTransform().GetChild(weaponInfo.level)) {
        image->gameObject().SetActive(false);
    }
    RemoveWeaponInfo(item);
    InstantiateMgr::Instance().RecoveryObject(item);
}

bool BattleWindow::IsHeld(const WeaponInfo& weaponInfo) const
{
    return getWeapon != nullptr && weaponInfo.trans == getWeapon;
}

// ---------------------------------------------------------------- tutorial hints

namespace {

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

} // namespace

void BattleWindow::OpenTeachHints()
{
    const int floors = FactoryViewMgr::Instance().GetGetCurrentFloorCount();
    if (floors != 1) {
        SetShown(upgradeFinger, floors == 0);
        return;
    }
    // A tutorial order restored from the store: the panel finger and two more free swords,
    // as when it was accepted.
    if (SlotZeroHasOrder()) {
        ShowUpFinger();
    } else {
        ShowAddFinger();
    }
}

bool BattleWindow::SlotZeroHasOrder() const
{
    const std::unique_ptr<AddOrderProxy>* slot = orderDic.Find(0);
    return slot != nullptr && (*slot)->refOrder != nullptr;
}

void BattleWindow::ShowAddFinger()
{
    if (std::unique_ptr<AddOrderProxy>* slot = orderDic.Find(0)) {
        (*slot)->ShowFinger();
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
    for (const std::shared_ptr<WeaponInfo>& info : weaponList) {
        if (fingerStartPos == nullptr) {
            fingerStartPos = info->trans;
            continue;
        }
        if (fingerMovePos == nullptr && info->trans != fingerStartPos) {
            fingerMovePos = info->trans;
        }
        break;
    }
    // A sword merged or sent away meanwhile (or a full tray) leaves nothing to point at.
    if (imgFinger == nullptr || fingerStartPos == nullptr || !InWeaponList(fingerStartPos)) {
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
    if (engine::Engine::Instance().GetInput().PointerDown() && isOnBattle) {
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
