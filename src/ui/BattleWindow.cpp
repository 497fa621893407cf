#include "ui/BattleWindow.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/StoredInt.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "factory/CurrencyMgr.h"
#include "services/AdsManager.h"
#include "ui/UpgradeWindow.h"

#include <array>
#include <charconv>
#include <cmath>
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

} // namespace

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
}

void BattleWindow::InitMsg()
{
    Send::RegisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &BattleWindow::AddEXP));
    if (btnUpgrade != nullptr) {
        m_upgradeListener = btnUpgrade->AddListener([this] { OnUpgradeClick(); });
    }
    Send::RegisterMsg(SendType::OnOtherWindowClose, BroadcastCallBack::Bind(this, &BattleWindow::OnOtherWindowClose));
    Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &BattleWindow::CoinChange));
    if (btnUP != nullptr) {
        m_upListener = btnUP->AddListener([this] { OnUPClick(); });
    }
}

void BattleWindow::ClearMsg()
{
    Send::UnregisterMsg(SendType::AddEXP, BroadcastCallBack::Bind(this, &BattleWindow::AddEXP));
    if (btnUpgrade != nullptr) {
        btnUpgrade->RemoveListener(m_upgradeListener);
    }
    Send::UnregisterMsg(SendType::OnOtherWindowClose, BroadcastCallBack::Bind(this, &BattleWindow::OnOtherWindowClose));
    Send::UnregisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &BattleWindow::CoinChange));
    if (btnUP != nullptr) {
        btnUP->RemoveListener(m_upListener);
    }
}

void BattleWindow::OnOpen()
{
    Send::SendMsg(SendType::OnGameStart);
    isOnBattle = true;
    LoadLevelAndExp();
    InitLevel();
    if (txtMoney != nullptr) {
        txtMoney->SetText(CoinText(CurrencyMgr::Instance().Coin(), true));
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

void BattleWindow::LevelUp() { SetLevel(StoredInt::Increment(Level(), MAX_LEVEL)); }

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

void BattleWindow::Update() { MoveOrderPanel(); }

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
