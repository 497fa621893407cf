/*
 * Drives one line of the upgrade window, from the stored level to the drawn price, bar and
 * pictures, and back through the purchase clicks. SetData binds a table row and reads the level;
 * Fresh then works out m_needMoney and draws the figures before the buttons, which depend on that
 * price. Clicks spend m_needMoney, announce the purchase by message and raise m_level in memory.
 * The level is only read from storage here, never written.
 */
#include "ui/UpgradeProxy.h"

#include "core/LocalAssetMgr.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "core/ShortNumber.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryInfo.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefBuild.h"
#include "refdata/RefFloorInfo.h"
#include "scene/FactoryViewMgr.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "scene/TracmcarInfo.h"
#include "services/SDKBundle.h"
#include "ui/MsgTipWindow.h"
#include "ui/UpgradeWindow.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* WEAPON_SPRITE_PACK = "UI";
/// The furnace's price row runs 1.2 levels ahead of its level.
constexpr float MELT_PRICE_STEP = 1.2f;
/// Part of the highest level one tier of the bar spans: floors, miners and minecars.
constexpr float TIER_SHARE = 0.25f;
/// The furnace's tiers are twice as long a share of its (lower) highest level.
constexpr float MELT_TIER_SHARE = 0.5f;

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void SetShown(const engine::Component* component, bool shown)
{
    if (component != nullptr) {
        component->gameObject().SetActive(shown);
    }
}

// Takes the text by value so that a temporary string can be moved on into the control. A control
// absent from the layout is skipped.
void SetLabel(engine::Text* text, std::string value)
{
    if (text != nullptr) {
        text->SetText(std::move(value));
    }
}

/// Progress inside the current tier; a full tier restarts at 0, the highest level shows 1.
float TierFill(int level, int maxLevel, float tierLevels)
{
    // The highest level is handled first because the remainder below would show it as empty: 20 %
    // 5 is 0.
    if (level >= maxLevel) {
        return 1.0f;
    }
    // With 20 levels and a share of 0.25 a tier is 5 levels long, so level 7 gives 7 % 5 = 2 and a
    // fill of 2 / 5 = 0.4. The check on tierLevels avoids dividing by zero.
    const float fill = tierLevels > 0.0f ? static_cast<float>(level % UpgradeProxy::TIER_LEVELS) / tierLevels : 0.0f;
    // The remainder is always taken by 5, but a tier may be shorter: with 12 levels it spans 3,
    // and level 4 gives 4 / 3, which is shown as 0.
    return fill >= 1.0f ? 0.0f : fill;
}

} // namespace

// Looks up the controls by path, then adds handlers and collects stars, which need the buttons and
// the bar found first. The layout's price position and colours are saved here, before a refresh
// repaints them, because later refreshes return to these values. The factory is also fetched once,
// so later refreshes keep using the one that was current at construction.
UpgradeProxy::UpgradeProxy(engine::GameObject* line, int index) : itemGO(line), m_index(index)
{
    btnUpgrade = Util::GetChildControl<engine::Button>(line, "btnUpgrade");
    btnBuild = Util::GetChildControl<engine::Button>(line, "btnBuild");
    txtUpgradeCoin = Util::GetChildControl<engine::Text>(line, "btnUpgrade/txtCoin");
    txtBuildCoin = Util::GetChildControl<engine::Text>(line, "btnBuild/txtCoin");
    imgUpgradeCoin = Util::GetChild(line, "btnUpgrade/imgCoin");
    upgradeCoinRect = Util::GetChildControl<engine::UIRect>(line, "btnUpgrade/txtCoin");
    if (upgradeCoinRect != nullptr) {
        m_upgradeCoinPlace = upgradeCoinRect->AnchoredPosition();
    }
    if (txtUpgradeCoin != nullptr) {
        m_priceColor = txtUpgradeCoin->GetColor();
    }
    // The upgrade button's colour stands for both buttons: FreshAffordable gives it to the build
    // button as well.
    if (const engine::Image* face = Util::GetChildControl<engine::Image>(line, "btnUpgrade")) {
        m_buttonColor = face->GetColor();
    }
    imgProgress = Util::GetChildControl<engine::Image>(line, "LV/imgProgress");
    txtLv = Util::GetChildControl<engine::Text>(line, "LV");
    imgLock = Util::GetChild(line, "imgLock");
    txtEff = Util::GetChildControl<engine::Text>(line, "txtEff");
    txtPrice = Util::GetChildControl<engine::Text>(line, "txtPrice");
    txtEffNext = Util::GetChildControl<engine::Text>(line, "txtEff/txtNext");
    txtPriceNext = Util::GetChildControl<engine::Text>(line, "txtPrice/txtNext");
    imgWeapon = Util::GetChildControl<engine::Image>(line, "imgWeapon");
    imgNextWeapon = Util::GetChildControl<engine::Image>(line, "imgNextWeapon");
    imgWeaponChild = Util::GetChild(line, "imgWeapon/imgWeapon");
    buildFinger = Util::GetChild(line, "btnBuild/Finger");
    InitMsg();
    InitStarList();
    factoryInfo = FactoryMgr::Instance().GetCurrentFactoryInfo();
}

// The click handlers capture this, so they must be gone from the buttons before the object is.
UpgradeProxy::~UpgradeProxy() { ClearMsg(); }

void UpgradeProxy::InitMsg()
{
    if (btnBuild != nullptr) {
        m_buildListener = btnBuild->AddListener([this] { OnBuildClick(); });
    }
    if (btnUpgrade != nullptr) {
        m_upgradeListener = btnUpgrade->AddListener([this] { OnUpgradeClick(); });
    }
}

void UpgradeProxy::ClearMsg()
{
    if (btnBuild != nullptr) {
        btnBuild->RemoveListener(m_buildListener);
    }
    if (btnUpgrade != nullptr) {
        btnUpgrade->RemoveListener(m_upgradeListener);
    }
}

void UpgradeProxy::InitStarList()
{
    if (imgProgress == nullptr) {
        return;
    }
    const ToolMgr& tools = ToolMgr::Instance();
    for (const engine::Transform* child : imgProgress->transform().Children()) {
        engine::Image* star = child->gameObject().GetComponent<engine::Image>();
        // Inactive children are left out of the list, so hiding a star in the layout raises the
        // number of levels each remaining star stands for.
        if (star != nullptr && child->gameObject().ActiveSelf()) {
            star->SetColor(tools.HexToColor(greyColor));
            m_starList.push_back(star);
        }
    }
}

std::string UpgradeProxy::GetSaveKey(BuildType type) { return SaveKeys::Floor(ToString(type)); }

int UpgradeProxy::GetFloorID(BuildType type)
{
    const int value = static_cast<int>(type);
    return IsFloorLine(type) ? value : -1;
}

// Floors may be at level 0, the other buildings start at 1. The upper bound is kept at 1 or more
// because std::clamp needs its low bound not to exceed its high one, and MaxLevel is 0 while no
// row is bound. With a highest level of 20, a stored 25 reads as 20.
int UpgradeProxy::ReadLevel() const
{
    // Clamped as the level's owner clamps it at load, so a stored level outside the table
    // shows the level that is really played.
    return std::clamp(ReadStoredLevel(), IsFloorLine(m_buildType) ? 0 : 1, std::max(MaxLevel(), 1));
}

int UpgradeProxy::ReadStoredLevel() const
{
    switch (m_buildType) {
    case BuildType::Mine:
        return LocalSave::GetInt(MineInfo::MINELEVEL, 1);
    case BuildType::Miners:
        return LocalSave::GetInt(MineInfo::MINERLEVEL, 1);
    case BuildType::Minecar:
        return LocalSave::GetInt(TracmcarInfo::MINECAR, 1);
    case BuildType::Meltingfurnace:
        return LocalSave::GetInt(MeltingInfo::MELTINGLEVEL, 1);
    default:
        // Floors share this branch, each under its own key, and default to 0, meaning not built
        // yet.
        return LocalSave::GetInt(GetSaveKey(m_buildType), 0);
    }
}

int UpgradeProxy::MaxLevel() const { return refBuild != nullptr ? refBuild->maxLevel : 0; }

// The row is kept by address and must outlive its use here. The row and type are set before
// ReadLevel, which picks the storage key from the type and the upper limit from the row.
void UpgradeProxy::SetData(const RefBuild& row)
{
    refBuild = &row;
    m_buildType = row.buildType;
    m_level = ReadLevel();
    m_floorInfoDic.Clear();
    if (factoryInfo == nullptr) {
        return;
    }
    for (const auto& [infoID, info] : factoryInfo->FloorInfoDic()) {
        if (info.buildType == m_buildType) {
            // The current size serves as the next key, so matching rows are numbered 0, 1, 2 in
            // the order the factory lists them, whatever their own ids. FloorInfoPrice relies on
            // this numbering matching the levels. Only addresses are stored; the rows stay in the
            // factory's map.
            m_floorInfoDic.Insert(static_cast<int>(m_floorInfoDic.Size()), &info);
        }
    }
    Fresh();
}

void UpgradeProxy::Fresh()
{
    if (refBuild == nullptr || factoryInfo == nullptr) {
        return;
    }
    // The figures come first because they set m_needMoney for FreshBtn. When a needed row is
    // missing, the buttons and level text keep what they showed before.
    if (!(IsFloor(m_buildType) ? FreshFloor() : FreshBuilding())) {
        return;
    }
    FreshBtn();
    SetLabel(txtLv, "Level " + std::to_string(m_level));
}

bool UpgradeProxy::FreshFloor()
{
    // The first Sword step is free and needs no price row. Other floors at level 0 take their
    // price from position 0.
    if (m_buildType == BuildType::Sword && m_level == 0) {
        m_needMoney = 0;
    } else if (std::optional<int> price = FloorInfoPrice(m_level)) {
        m_needMoney = *price;
    } else {
        return false;
    }
    if (m_buildType == BuildType::Sword) {
        SetShown(imgLock, false);
    }
    FreshProgress();
    FreshImg();
    return FreshTxtInfo();
}

// Production buildings are priced from the floor-level table instead of the floor-info rows. Their
// level is first turned into a row of that table, since some of them move through it faster than
// one row per level.
bool UpgradeProxy::FreshBuilding()
{
    const FactoryViewMgr& views = FactoryViewMgr::Instance();
    int priceRow = m_level;
    if (m_buildType == BuildType::Mine) {
        // One mine level covers five rows: level 3 is priced from row 15.
        priceRow = m_level * TIER_LEVELS;
    } else if (m_buildType == BuildType::Meltingfurnace) {
        // The cast drops the fraction: level 6 gives 7.2 and uses row 7, level 4 gives 4.8 and
        // uses row 4.
        priceRow = static_cast<int>(static_cast<float>(m_level) * MELT_PRICE_STEP);
    }
    const std::optional<int> price = FloorLevelPrice(priceRow);
    if (!price) {
        return false;
    }
    m_needMoney = *price;
    switch (m_buildType) {
    case BuildType::Mine:
        // The mine's bar shows progress over its whole range and does not restart per tier: level
        // 3 of 4 fills 0.75.
        SetFill(MaxLevel() > 0 ? static_cast<float>(m_level) / static_cast<float>(MaxLevel()) : 0.0f);
        SetLabel(txtEff, std::to_string(views.GetMineNum()));
        break;
    case BuildType::Miners:
        FreshProgress();
        SetLabel(txtEff, NumberText::FormatFloat(views.GetMinerEff()) + "s");
        break;
    case BuildType::Minecar:
        FreshProgress();
        SetLabel(txtEff, std::to_string(views.GetMinecarNum()));
        break;
    default:
        SetFill(TierFill(m_level, MaxLevel(), static_cast<float>(MaxLevel()) * MELT_TIER_SHARE));
        SetLabel(txtEff, NumberText::FormatFloat(views.GetMeltEff()) + "s");
        break;
    }
    return true;
}

void UpgradeProxy::FreshProgress() { SetFill(TierFill(m_level, MaxLevel(), static_cast<float>(MaxLevel()) * TIER_SHARE)); }

void UpgradeProxy::SetFill(float fill)
{
    if (imgProgress != nullptr) {
        imgProgress->SetFillAmount(fill);
    }
}

// Picks the current and next weapon pictures, one picture per five levels. Level 7 shows picture 7
// / 5 + 1 = 2 and next 3. Level 0 only sets the next picture, to 1.
void UpgradeProxy::FreshImg()
{
    constexpr int TOP_LEVEL = 20;
    constexpr int LAST_NEXT_PICTURE_LEVEL = 14;
    if (m_level == TOP_LEVEL) {
        // The usual + 1 is left out at level 20: 20 / 5 = 4 keeps the picture already shown for
        // levels 15 to 19.
        ShowWeapon(imgWeapon, m_level / TIER_LEVELS);
        SetShown(imgWeaponChild, false);
    } else if (m_level <= 0) {
        ShowWeapon(imgNextWeapon, 1);
    } else {
        ShowWeapon(imgWeapon, m_level / TIER_LEVELS + 1);
        ShowWeapon(imgNextWeapon, m_level / TIER_LEVELS + 2);
        SetShown(imgWeaponChild, false);
    }
    if (m_level > 0 && imgWeapon != nullptr) {
        imgWeapon->SetColor(engine::COLOR_WHITE);
    }
    if (m_level > LAST_NEXT_PICTURE_LEVEL) {
        // From level 15 on the picture is the last one; the formula above would ask for a fifth.
        SetShown(imgNextWeapon, false);
    }
}

void UpgradeProxy::ShowWeapon(engine::Image* image, int n) const
{
    if (image == nullptr) {
        return;
    }
    const std::string name = "order/" + ToString(m_buildType) + "-" + std::to_string(n);
    // The path is set only when the sprite can be loaded; otherwise the image keeps its earlier
    // picture.
    if (LocalAssetMgr::Instance().Load_UISprite(WEAPON_SPRITE_PACK, name) != nullptr) {
        image->SetSpritePath(std::string("Atlas/") + WEAPON_SPRITE_PACK + "/" + name);
    }
}

bool UpgradeProxy::FreshTxtInfo()
{
    const RefFloorLevel* row = factoryInfo->FindFloorLevel(m_level);
    if (row == nullptr) {
        return false;
    }
    SetLabel(txtEff, NumberText::FormatFloat(row->NeedSpeed) + "s");
    SetLabel(txtPrice, ShortNumber::Format(row->GetCoin));
    FreshNextInfo();
    return true;
}

void UpgradeProxy::FreshNextInfo()
{
    if (txtEffNext == nullptr && txtPriceNext == nullptr) {
        return;
    }
    // At the highest level next stays null, so both labels are emptied instead of keeping the last
    // preview.
    const RefFloorLevel* next = m_level < MaxLevel() ? factoryInfo->FindFloorLevel(m_level + 1) : nullptr;
    SetLabel(txtEffNext, next != nullptr ? "→" + NumberText::FormatFloat(next->NeedSpeed) + "s" : "");
    SetLabel(txtPriceNext, next != nullptr ? "→" + ShortNumber::Format(next->GetCoin) : "");
}

// Chooses between the build and upgrade button by level and sets up the chosen one.
// FreshAffordable runs last in both branches because it looks at which button is active.
void UpgradeProxy::FreshBtn()
{
    if (m_level == 0) {
        SetShown(btnBuild, true);
        SetShown(btnUpgrade, false);
        SetLabel(txtBuildCoin, ShortNumber::Format(m_needMoney));
        const FactoryViewMgr& views = FactoryViewMgr::Instance();
        const int floors = views.GetGetCurrentFloorCount();
        SetShown(imgLock, floors < m_index);
        SetShown(buildFinger, views.isOnTeach() && floors == 0 && m_index == 0);
        FreshAffordable();
        return;
    }
    SetShown(btnBuild, false);
    SetShown(btnUpgrade, true);
    SetShown(imgLock, false);
    SetShown(buildFinger, false);
    ShowUpgradePrice();
    LightStars();
    FreshAffordable();
}

void UpgradeProxy::ShowUpgradePrice()
{
    const bool top = AtMaxLevel();
    SetShown(imgUpgradeCoin, !top);
    SetLabel(txtUpgradeCoin, top ? MAX_TEXT : ShortNumber::Format(m_needMoney));
    if (txtUpgradeCoin != nullptr) {
        txtUpgradeCoin->SetAlignment(top ? engine::TextAlignment::MiddleCenter : engine::TextAlignment::MiddleLeft);
    }
    if (upgradeCoinRect != nullptr) {
        // Without its coin the word sits in the middle of the button.
        upgradeCoinRect->SetAnchoredPosition(top ? engine::Vec2(0.0f, m_upgradeCoinPlace.y) : m_upgradeCoinPlace);
    }
}

engine::Button* UpgradeProxy::PriceButton() const
{
    engine::Button* button = m_level == 0 ? btnBuild : btnUpgrade;
    // A hidden button counts as none, so FreshAffordable dims only a button the player sees.
    return button != nullptr && button->gameObject().ActiveSelf() ? button : nullptr;
}

bool UpgradeProxy::Affordable() const { return !AtMaxLevel() && CurrencyMgr::Instance().CanPay(m_needMoney); }

// Repaints in both directions: when the coins suffice again, the saved layout colours come back.
// At the highest level nothing is dimmed, as there is no price to pay.
void UpgradeProxy::FreshAffordable()
{
    const bool dim = !AtMaxLevel() && !Affordable();
    const ToolMgr& tools = ToolMgr::Instance();
    for (engine::Button* button : {btnBuild, btnUpgrade}) {
        if (auto* face = button != nullptr ? button->gameObject().GetComponent<engine::Image>() : nullptr) {
            face->SetColor(dim && button == PriceButton() ? tools.HexToColor(dimColor) : m_buttonColor);
        }
    }
    for (engine::Text* price : {txtBuildCoin, txtUpgradeCoin}) {
        if (price != nullptr) {
            price->SetColor(dim ? tools.HexToColor(warnColor) : m_priceColor);
        }
    }
}

void UpgradeProxy::LightStars()
{
    if (m_starList.empty()) {
        return;
    }
    // With 20 levels and 4 stars each star stands for 5 levels, so level 7 lights one and level 20
    // all four. With more stars than levels the division gives 0, which must not reach the
    // division below.
    const int levelsPerStar = MaxLevel() / static_cast<int>(m_starList.size());
    if (levelsPerStar <= 0) {
        engine::Log::Error("UpgradeProxy: " + ToString(m_buildType) + " has more stars than levels");
        return;
    }
    const size_t lit = std::min(m_starList.size(), static_cast<size_t>(std::max(0, m_level / levelsPerStar)));
    const engine::Color lit_color = ToolMgr::Instance().HexToColor(fillColor);
    for (size_t i = 0; i < lit; ++i) {
        m_starList[i]->SetColor(lit_color);
    }
}

std::optional<int> UpgradeProxy::FloorInfoPrice(int position) const
{
    // Find returns a pointer to the stored row pointer, hence the double indirection.
    if (const RefFloorInfo* const* info = m_floorInfoDic.Find(position)) {
        return (*info)->NeedCoin;
    }
    engine::Log::Error("UpgradeProxy: no floorinfo row " + std::to_string(position) + " for " + ToString(m_buildType));
    return std::nullopt;
}

std::optional<int> UpgradeProxy::FloorLevelPrice(int level) const
{
    const RefFloorLevel* row = factoryInfo->FindFloorLevel(level);
    return row != nullptr ? std::optional<int>(row->NeedCoin) : std::nullopt;
}

void UpgradeProxy::OnUpgradeClick()
{
    // The coins come first: a line at its top with too few coins says so.
    CurrencyMgr& coins = CurrencyMgr::Instance();
    if (m_level >= MaxLevel() && coins.CanPay(m_needMoney)) {
        MsgTipWindow::ShowTip("Level is Max");
        return;
    }
    if (!coins.TrySpend(m_needMoney)) {
        MsgTipWindow::ShowTip("Not Much Money");
        return;
    }
    // Spending comes before the messages, so a failed payment announces nothing. Floors are
    // identified by floor id, production buildings by their type.
    if (IsFloor(m_buildType)) {
        Send::SendMsg(SendType::OnFloorUpgrade, {GetFloorID(m_buildType)});
    } else {
        Send::SendMsg(SendType::OnEfficiencyUpgrade, {m_buildType});
    }
    ++m_level;
    if (IsFloor(m_buildType)) {
        // Sent after the increment, so this message carries the level just reached.
        Send::SendMsg(SendType::FloorUpgradeCheck, {m_buildType, m_level});
    }
    // Redraws from m_level in memory without reading storage again; the price moves on to the next
    // step.
    Fresh();
    TrackPurchaseEvent("LevelUp");
}

void UpgradeProxy::OnBuildClick()
{
    // A free step passes through here too, with a price of 0.
    if (CurrencyMgr::Instance().TrySpend(m_needMoney)) {
        Send::SendMsg(SendType::OnFloorUpgrade, {GetFloorID(m_buildType)});
        SetShown(btnBuild, false);
        SetShown(btnUpgrade, true);
        ++m_level;
        if (UpgradeWindow* window = UpgradeWindow::Instance()) {
            // Refreshes the whole window because a new floor can unlock the line after it. This
            // goes through SetData, which reads the level again, so the new level must be in
            // storage by now or this line falls back to the stored one.
            window->Fresh();
        }
        TrackPurchaseEvent("Build");
    } else {
        MsgTipWindow::ShowTip("Not Much Money");
    }
    FactoryViewMgr& views = FactoryViewMgr::Instance();
    if (views.isOnTeach() && views.GetGetCurrentFloorCount() <= 1) {
        Send::SendMsg(SendType::ShowAddFinger);
        Send::SendMsg(SendType::OnOtherWindowClose);
        WindowMgr::Instance().SetMainScreenInput(true);
        // Closing comes last, and nothing after it touches this line.
        WindowMgr::Instance().CloseWindow<UpgradeWindow>();
    }
}

void UpgradeProxy::TrackPurchaseEvent(std::string_view eventName) const
{
    EventProperties properties;
    // The building's type name is the property key and the level its value. Both callers raise
    // m_level first, so the new level is reported.
    properties.Insert(ToString(m_buildType), EventValue(m_level));
    SDKBundle::TrackCustomEvent(std::string(eventName), &properties);
}
