#pragma once
// One line of the upgrade window: a forging floor (Sword ... Ring) or a production building
// (Mine, Miners, Minecar, Meltingfurnace). Shows the level, the tier bar with its stars,
// the price of the next step, the building's figures and, for floors, the weapon pictures
// and the lock over a floor that cannot be built yet; carries out the build and upgrade
// purchases through the coins and the message bus.
//
// Life cycle: made once by UpgradeWindow when its window is created (looks up its
// controls, adds its click handlers, collects its stars); SetData on every refresh of the
// window re-reads the level from storage and redraws. Lives as long as the window.

#include "core/GameTypes.h"
#include "core/OrderedMap.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/VectorMath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class UIRect;
} // namespace engine

class FactoryInfo;
class RefBuild;
class RefFloorInfo;

class UpgradeProxy {
public:
    static constexpr const char* greyColor = "#808080";
    static constexpr const char* fillColor = "#FFFFFF";
    /// A price button the coins cannot pay: the button dimmed, its price in warning red.
    static constexpr const char* dimColor = "#7C7C7C";
    static constexpr const char* warnColor = "#FF6A5C";
    /// The upgrade button's text at the highest level (no coin beside it).
    static constexpr const char* MAX_TEXT = "MAX";
    /// Levels that share one tier of the bar (and one weapon picture).
    static constexpr int TIER_LEVELS = 5;

    /// `line` may be null (a line missing from the layout): the line then shows nothing.
    UpgradeProxy(engine::GameObject* line, int index);
    UpgradeProxy(const UpgradeProxy&) = delete;
    UpgradeProxy& operator=(const UpgradeProxy&) = delete;
    ~UpgradeProxy();

    /// Binds the row, reads the stored level, collects this line's floor-info rows, redraws.
    void SetData(const RefBuild& row);
    void Fresh();
    /// Shows whether the coins pay the price of the visible button; called on every coin change.
    void FreshAffordable();
    /// The coins pay this line's next step (false at the highest level: nothing to pay).
    bool Affordable() const;
    bool AtMaxLevel() const { return m_level >= MaxLevel() && m_level > 0; }

    /// Level 0 floor: pays the price and builds the floor.
    void OnBuildClick();
    /// Built line: one level up, unless it is at its highest level or the coins do not suffice.
    void OnUpgradeClick();

    /// "Floor_" + the type's name.
    static std::string GetSaveKey(BuildType type);
    /// The floor id of a floor type (its value, 0 to 4); -1 for the other buildings.
    static int GetFloorID(BuildType type);
    static bool IsFloor(BuildType type) { return GetFloorID(type) >= 0; }

    void ClearData() { ClearMsg(); }

    int index() const { return m_index; }
    int level() const { return m_level; }
    int needMoney() const { return m_needMoney; }
    BuildType buildType() const { return m_buildType; }
    /// This line's floor-info rows; position k prices the step from level k to k + 1.
    const OrderedMap<int, const RefFloorInfo*>& floorInfoDic() const { return m_floorInfoDic; }
    const std::vector<engine::Image*>& starList() const { return m_starList; }

private:
    void InitStarList();
    void InitMsg();
    void ClearMsg();
    /// The stored level of this line's building (floors 0, the others 1 by default).
    int ReadLevel() const;
    int ReadStoredLevel() const;
    int MaxLevel() const;

    /// Price and figures of a floor line; false when a row is missing (logged).
    bool FreshFloor();
    /// Price and figures of a production building; false when a row is missing (logged).
    bool FreshBuilding();
    void FreshProgress();
    void FreshImg();
    bool FreshTxtInfo();
    void FreshNextInfo();
    void FreshBtn();
    /// The upgrade button's price, or "MAX" without its coin at the highest level.
    void ShowUpgradePrice();
    /// The visible price button, or null.
    engine::Button* PriceButton() const;
    void LightStars();
    void SetFill(float fill);
    /// NeedCoin of this line's floor-info row at `position`; nothing (logged) when absent.
    std::optional<int> FloorInfoPrice(int position) const;
    /// NeedCoin of the floor-level row `level`; nothing (logged) when absent.
    std::optional<int> FloorLevelPrice(int level) const;
    void ShowWeapon(engine::Image* image, int n) const;
    /// Hands a purchase to the analytics events ("LevelUp", "Build") with the new level.
    void TrackPurchaseEvent(std::string_view eventName) const;

    engine::GameObject* itemGO = nullptr;
    int m_index = 0;
    engine::Button* btnUpgrade = nullptr;
    engine::Button* btnBuild = nullptr;
    engine::Text* txtUpgradeCoin = nullptr;
    engine::Text* txtBuildCoin = nullptr;
    engine::GameObject* imgUpgradeCoin = nullptr;
    engine::UIRect* upgradeCoinRect = nullptr;
    /// The layout's place and colour of the upgrade price, and the price buttons' colours.
    engine::Vec2 m_upgradeCoinPlace{0.0f};
    engine::Color m_priceColor{1.0f};
    engine::Color m_buttonColor{1.0f};
    engine::Image* imgProgress = nullptr;
    const RefBuild* refBuild = nullptr;
    BuildType m_buildType = BuildType::Sword;
    engine::Text* txtLv = nullptr;
    int m_level = 0;
    engine::GameObject* imgLock = nullptr;
    engine::Text* txtEff = nullptr;
    engine::Text* txtPrice = nullptr;
    /// What the next step gives a floor (forging time, sale price); empty at the top level.
    engine::Text* txtEffNext = nullptr;
    engine::Text* txtPriceNext = nullptr;
    engine::Image* imgWeapon = nullptr;
    engine::Image* imgNextWeapon = nullptr;
    engine::GameObject* imgWeaponChild = nullptr;
    /// Tutorial finger on the build button: shown on the line to build first in a new yard.
    engine::GameObject* buildFinger = nullptr;
    int m_needMoney = 0;
    std::vector<engine::Image*> m_starList;
    FactoryInfo* factoryInfo = nullptr;
    OrderedMap<int, const RefFloorInfo*> m_floorInfoDic;
    engine::ListenerId m_buildListener = 0;
    engine::ListenerId m_upgradeListener = 0;
};
