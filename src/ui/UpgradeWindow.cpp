/*
 * Runs the two-tab upgrade window, pairing table rows with layout lines by position. InitCtrl
 * finds the controls and builds one UpgradeProxy per line, and has to run before InitMsg, which
 * adds handlers to the buttons found. Opening the window or switching tabs shows the right scroll
 * view and then refreshes the lines from their rows. A coin change takes a shorter path that only
 * updates whether prices can be paid.
 */
#include "ui/UpgradeWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "refdata/RefBuild.h"

void UpgradeWindow::InitCtrl()
{
    const engine::GameObject* self = &gameObject();
    btnBulding = Util::GetChildControl<engine::Button>(self, "Root/background/btnBuilding");
    imgBuil = Util::GetChildControl<engine::Image>(self, "Root/background/btnBuilding");
    btnEfficiency = Util::GetChildControl<engine::Button>(self, "Root/background/btnEfficiency");
    imgEffi = Util::GetChildControl<engine::Image>(self, "Root/background/btnEfficiency");
    imgBuilding = Util::GetChildControl<engine::Image>(self, "Root/background/BuildScroll View/imgBuilding");
    imgEfficiency = Util::GetChildControl<engine::Image>(self, "Root/background/EffScroll View/imgEfficiency");
    btnClose = Util::GetChildControl<engine::Button>(self, "Root/background/btnClose");
    txtEff = Util::GetChildControl<engine::Text>(self, "Root/background/btnEfficiency/Text");
    txtBuild = Util::GetChildControl<engine::Text>(self, "Root/background/btnBuilding/Text");
    DicInit();
    BuildInit();
}

// Numbers the rows from 0 in the table's own order, ignoring their ids. That order must match the
// order of the lines in the layout, because Fresh joins the two by position alone. Row addresses
// are stored, so the table must stay in place while the window uses them.
void UpgradeWindow::DicInit()
{
    refbuildDic.Clear();
    for (const auto& [buildID, row] : RefBuild::cacheMap) {
        refbuildDic.Insert(static_cast<int>(refbuildDic.Size()), &row);
    }
}

void UpgradeWindow::BuildInit()
{
    itemViewList.clear();
    // Building lines are collected before efficiency lines, and positions run on across both: with
    // 5 building lines, the first efficiency line has position 5. Swapping these calls would pair
    // lines with the wrong rows.
    CollectLines(imgBuilding);
    CollectLines(imgEfficiency);
    for (size_t i = 0; i < itemViewList.size(); ++i) {
        const int position = static_cast<int>(i);
        // The position is both the key here and the line's index, which the line compares with the
        // number of built floors to decide on its lock.
        upgradeDic.Insert(position, std::make_unique<UpgradeProxy>(itemViewList[i], position));
    }
}

void UpgradeWindow::CollectLines(const engine::Image* scrollContent)
{
    if (scrollContent == nullptr || scrollContent->transform().ChildCount() == 0) {
        return;
    }
    // The lines are the grandchildren of the image: its first child is the container that holds
    // them.
    for (engine::Transform* line : scrollContent->transform().GetChild(0)->Children()) {
        itemViewList.push_back(&line->gameObject());
    }
}

void UpgradeWindow::InitMsg()
{
    if (btnBulding != nullptr) {
        m_buildingListener = btnBulding->AddListener([this] { OnBuildingClick(); });
    }
    if (btnEfficiency != nullptr) {
        m_efficiencyListener = btnEfficiency->AddListener([this] { OnEfficiencyClick(); });
    }
    if (btnClose != nullptr) {
        m_closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    }
    // Registered for the window as a whole, which passes the change on to its lines, so the lines
    // need no registration of their own.
    Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &UpgradeWindow::CoinChange));
}

void UpgradeWindow::ClearMsg()
{
    if (btnBulding != nullptr) {
        btnBulding->RemoveListener(m_buildingListener);
    }
    if (btnEfficiency != nullptr) {
        btnEfficiency->RemoveListener(m_efficiencyListener);
    }
    if (btnClose != nullptr) {
        btnClose->RemoveListener(m_closeListener);
    }
    // Bind makes a new callback here, so it must name the same object and method as in InitMsg to
    // stand for the same registration.
    Send::UnregisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(this, &UpgradeWindow::CoinChange));
}

void UpgradeWindow::CoinChange(const Payload& objs)
{
    (void)objs;
    // Covers the lines of both tabs, so the hidden one is already up to date when shown. Levels
    // and prices are not read again.
    for (const auto& [position, line] : upgradeDic) {
        line->FreshAffordable();
    }
}

void UpgradeWindow::OnOpen()
{
    ShowBuildingTab();
    Fresh();
}

void UpgradeWindow::OnBuildingClick()
{
    // Pressing the tab that is already open does nothing, which avoids a needless refresh.
    if (BuildingShown()) {
        return;
    }
    ShowBuildingTab();
    Fresh();
}

void UpgradeWindow::OnEfficiencyClick()
{
    if (EfficiencyShown()) {
        return;
    }
    ShowEfficiencyTab();
    Fresh();
}

void UpgradeWindow::OnCloseClick()
{
    // Announces the close and gives input back to the main screen before closing; a line ends the
    // tutorial step with the same three calls.
    Send::SendMsg(SendType::OnOtherWindowClose);
    WindowMgr::Instance().SetMainScreenInput(true);
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
}

void UpgradeWindow::Fresh()
{
    for (int position = 0; position < LineCount(); ++position) {
        const RefBuild* const* row = refbuildDic.Find(position);
        UpgradeProxy* line = Line(position);
        // A row without a line, or a line without a row, is passed over, so a layout and table of
        // different lengths still refresh the positions they share.
        if (row != nullptr && line != nullptr) {
            line->SetData(**row);
        }
    }
}

UpgradeProxy* UpgradeWindow::Line(int position) const
{
    const std::unique_ptr<UpgradeProxy>* line = upgradeDic.Find(position);
    return line != nullptr ? line->get() : nullptr;
}

bool UpgradeWindow::BuildingShown() const { return ScrollShown(imgBuilding); }

bool UpgradeWindow::EfficiencyShown() const { return ScrollShown(imgEfficiency); }

void UpgradeWindow::ShowBuildingTab()
{
    SetTabColors(imgBuil, txtBuild, imgEffi, txtEff);
    SetScrollShown(imgEfficiency, false);
    SetScrollShown(imgBuilding, true);
}

void UpgradeWindow::ShowEfficiencyTab()
{
    SetTabColors(imgEffi, txtEff, imgBuil, txtBuild);
    SetScrollShown(imgEfficiency, true);
    SetScrollShown(imgBuilding, false);
}

// The same grey serves two roles: it darkens the other tab's face and colours the selected tab's
// label, while the other label turns white.
void UpgradeWindow::SetTabColors(engine::Image* selectedImage, engine::Text* selectedLabel, engine::Image* otherImage,
                                 engine::Text* otherLabel) const
{
    const ToolMgr& tools = ToolMgr::Instance();
    if (selectedImage != nullptr) {
        selectedImage->SetColor(tools.HexToColor(selectedColor));
    }
    if (otherImage != nullptr) {
        otherImage->SetColor(tools.HexToColor(greyColor));
    }
    if (selectedLabel != nullptr) {
        selectedLabel->SetColor(tools.HexToColor(greyColor));
    }
    if (otherLabel != nullptr) {
        otherLabel->SetColor(tools.HexToColor(whiteColor));
    }
}

void UpgradeWindow::SetScrollShown(const engine::Image* scrollContent, bool shown)
{
    if (scrollContent == nullptr) {
        return;
    }
    // The image's parent is the scroll view, and switching that hides the whole list. Its active
    // flag is the only record of the open tab; ScrollShown reads it back.
    if (engine::Transform* scrollView = scrollContent->transform().Parent()) {
        scrollView->gameObject().SetActive(shown);
    }
}

bool UpgradeWindow::ScrollShown(const engine::Image* scrollContent)
{
    if (scrollContent == nullptr) {
        return false;
    }
    const engine::Transform* scrollView = scrollContent->transform().Parent();
    // ActiveSelf reads the scroll view's own flag, so the answer does not depend on whether its
    // parents are active.
    return scrollView != nullptr && scrollView->gameObject().ActiveSelf();
}
