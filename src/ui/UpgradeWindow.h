#pragma once
// The upgrade window, where coins are spent: two tabs, Building (one line per forging
// floor) and Efficiency (mine, miners, minecars, furnace), each a scroll view of lines.
// Line i always shows building row i of the building table.
//
// Life cycle: InitCtrl once when the window object is created (controls, the building
// rows, one UpgradeProxy per line object); InitMsg/ClearMsg add/remove the tab and close
// handlers on every open/close; OnOpen selects the Building tab and refreshes every line.
// The window itself stores nothing.

#include "core/OrderedMap.h"
#include "core/Payload.h"
#include "engine/Button.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UpgradeProxy.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class RefBuild;

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
public:
    static constexpr const char* TYPE_NAME = "UpgradeWindow";
    static constexpr const char* greyColor = "#424C5E";
    static constexpr const char* whiteColor = "#A1ACC6";
    static constexpr const char* selectedColor = "#FFFFFF";

    /// Refreshes every line of both tabs.
    void Fresh();
    void OnBuildingClick();
    void OnEfficiencyClick();
    void OnCloseClick();
    /// Every line shows again whether the coins pay it.
    void CoinChange(const Payload& objs);

    /// The line at `position` (Building lines first), or null.
    UpgradeProxy* Line(int position) const;
    int LineCount() const { return static_cast<int>(upgradeDic.Size()); }
    bool BuildingShown() const;
    bool EfficiencyShown() const;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;

private:
    void DicInit();
    void BuildInit();
    /// Adds the children of the first child of `scrollContent` to itemViewList.
    void CollectLines(const engine::Image* scrollContent);
    void ShowBuildingTab();
    void ShowEfficiencyTab();
    void SetTabColors(engine::Image* selectedImage, engine::Text* selectedLabel, engine::Image* otherImage,
                      engine::Text* otherLabel) const;
    static void SetScrollShown(const engine::Image* scrollContent, bool shown);
    static bool ScrollShown(const engine::Image* scrollContent);

    engine::Button* btnBulding = nullptr;
    engine::Button* btnEfficiency = nullptr;
    engine::Image* imgBuil = nullptr;
    engine::Image* imgEffi = nullptr;
    engine::Image* imgBuilding = nullptr;
    engine::Image* imgEfficiency = nullptr;
    engine::Text* txtEff = nullptr;
    engine::Text* txtBuild = nullptr;
    engine::Button* btnClose = nullptr;
    std::vector<engine::GameObject*> itemViewList;
    OrderedMap<int, const RefBuild*> refbuildDic;
    OrderedMap<int, std::unique_ptr<UpgradeProxy>> upgradeDic;
    engine::ListenerId m_buildingListener = 0;
    engine::ListenerId m_efficiencyListener = 0;
    engine::ListenerId m_closeListener = 0;
};
