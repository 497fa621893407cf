#include "ui/BattleWindow.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "factory/CurrencyMgr.h"
#include "refdata/RefOrder.h"
#include "ui/AddOrderProxy.h"
#include "ui/OrderProxy.h"
#include "ui/OrderValue.h"

#include <algorithm>

#include <cmath>
#include <limits>
#include <string>

namespace {

/// A coin count as the 32-bit integer the counter shows: truncated, clamped to the range.
int CoinToInt(double coins)
{
    if (std::isnan(coins)) {
        return 0;
    }
    if (coins >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (coins <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(coins);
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

void BattleWindow::InitCtrl()
{
    const engine::GameObject* self = &gameObject();
    imgEXP = Util::GetChildControl<engine::Image>(self, "Root/imgEXP/imgEXP");
    txtLevel = Util::GetChildControl<engine::Text>(self, "Root/imgEXP/txtLevel");
    txtMoney = Util::GetChildControl<engine::Text>(self, "Root/imgMoney/txtMoney");
    imgOrderBG = Util::GetChild(self, "Root/OrderBG/imgOrderBG");
    btnUP = Util::GetChildControl<engine::Button>(self, "Root/OrderBG/btnUP");
    if (engine::GameObject* up = Util::GetChild(self, "Root/OrderBG/btnUP/UP")) {
        imgUP = &up->GetTransform();
    }
    if (engine::GameObject* panel = Util::GetChild(self, "Root/OrderBG")) {
        orderBG = &panel->GetTransform();
        // The panel's lowered height is where it sits when the screen is built (local space).
        downOffset = orderBG->LocalPosition();
    }
    synthesis = Util::GetChild(self, "Root/Synthesis");
    if (synthesis != nullptr) {
        synthesis->SetActive(false);
    }
    imgUpFinger = Util::GetChild(self, "Root/OrderBG/imgUpFinger");
    InitRefOrder();
}

void BattleWindow::InitMsg()
{
    Send::RegisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &BattleWindow::AddEXP));
    Send::RegisterMsg(SendType::OnOtherWindowClose, BroadcastCallBack::Bind(this, &BattleWindow::OnOtherWindowClose));
    Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &BattleWindow::CoinChange));
    Send::RegisterMsg(SendType::FreshAddOrder, BroadcastCallBack::Bind(this, &BattleWindow::FreshAddOrder));
    Send::RegisterMsg(SendType::FloorUpgradeCheck, BroadcastCallBack::Bind(this, &BattleWindow::FloorUpgradeCheck));
    if (btnUP != nullptr) {
        m_upListener = btnUP->AddListener([this] { OnUPClick(); });
    }
}

void BattleWindow::ClearMsg()
{
    Send::UnregisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &BattleWindow::AddEXP));
    Send::UnregisterMsg(SendType::OnOtherWindowClose, BroadcastCallBack::Bind(this, &BattleWindow::OnOtherWindowClose));
    Send::UnregisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &BattleWindow::CoinChange));
    Send::UnregisterMsg(SendType::FreshAddOrder, BroadcastCallBack::Bind(this, &BattleWindow::FreshAddOrder));
    Send::UnregisterMsg(SendType::FloorUpgradeCheck, BroadcastCallBack::Bind(this, &BattleWindow::FloorUpgradeCheck));
    if (btnUP != nullptr) {
        btnUP->RemoveListener(m_upListener);
    }
}

void BattleWindow::OnOpen()
{
    Send::SendMsg(SendType::OnGameStart);
    isOnBattle = true;
    SetLevel(LocalSave::GetInt(LEVEL, 1));
    SetExp(LocalSave::GetFloat(EXP, 0.0f));
    InitOrderSlots();
    InitLevel();
    if (txtMoney != nullptr) {
        txtMoney->SetText(NumberText::FormatDouble(CurrencyMgr::Instance().Coin()));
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
    while (exp() > ExpSpan(Level())) {
        SetExp(exp() - ExpSpan(Level()));
        LevelUp();
    }
}

void BattleWindow::LevelUp()
{
    SetLevel(Level() + 1);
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
        txtMoney->SetText(std::to_string(CoinToInt(*coins)));
    }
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

void BattleWindow::Update() { MoveOrderPanel(); }

void BattleWindow::MoveOrderPanel()
{
    if (orderBG == nullptr) {
        return;
    }
    engine::Vec3 target = orderBG->LocalPosition();
    target.y = isUP ? upOffset.y : downOffset.y;
    if (engine::VectorMath::Distance(orderBG->LocalPosition(), target) > 0.1f) {
        const float maxStep = moveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
        orderBG->SetLocalPosition(engine::VectorMath::MoveTowards(orderBG->LocalPosition(), target, maxStep));
    }
}

void BattleWindow::LogInter() { engine::Log::Info("inter"); }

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

bool BattleWindow::OrderCheck(FloorType type) const
{
    return std::any_of(orderDic.begin(), orderDic.end(),
                       [type](const auto& entry) { return entry.second->needType == type; });
}

bool BattleWindow::OrderCheckOpen(FloorType type)
{
    const std::vector<std::string>& open = WindowMgr::Instance().OpenList();
    if (std::find(open.begin(), open.end(), TYPE_NAME) == open.end()) {
        return false;
    }
    const BattleWindow* main = Instance();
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
