/*
 * Builds the settings window's switches from a table that pairs each setting with the name of its
 * row, then binds, shows and unbinds them together. The switches do the reading and storing of
 * settings themselves. The main screen's input is taken in Open and returned in OnPreClose, not in
 * the button's handler.
 */
#include "ui/SettingWindow.h"

#include "core/Util.h"
#include "engine/GameObject.h"

#include <iterator>
#include <string>

namespace {

struct SwitchRow {
    PlayerSwitch which;
    const char* row;
};

/// The rows under "Root/background", top to bottom.
constexpr SwitchRow ROWS[] = {
    {PlayerSwitch::Sound, "Sound"},
    {PlayerSwitch::Music, "Music"},
    {PlayerSwitch::Vibration, "Vibration"},
    {PlayerSwitch::BatterySaver, "BatterySaver"},
};

} // namespace

void SettingWindow::Open()
{
    // Checked before the input is taken, so the main screen stays usable when there is no window
    // to open.
    if (Instance() == nullptr) {
        return;
    }
    WindowMgr::Instance().SetMainScreenInput(false);
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

void SettingWindow::InitCtrl()
{
    // The switches' click listeners hold their addresses: no reallocation after this.
    m_switches.reserve(std::size(ROWS));
    for (const SwitchRow& row : ROWS) {
        // A row that is not found gets no switch, so m_switches can be shorter than ROWS; position
        // in it is no key to a setting.
        if (const engine::GameObject* object = Util::GetChild(&gameObject(), std::string("Root/background/") + row.row)) {
            m_switches.emplace_back(object, row.which);
        }
    }
    btnClose = Util::GetChildControl<engine::Button>(&gameObject(), "Root/background/btnClose");
}

void SettingWindow::InitMsg()
{
    for (SettingSwitch& settingSwitch : m_switches) {
        settingSwitch.Bind();
    }
    if (btnClose != nullptr) {
        m_closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    }
}

void SettingWindow::ClearMsg()
{
    for (SettingSwitch& settingSwitch : m_switches) {
        settingSwitch.Unbind();
    }
    if (btnClose != nullptr) {
        btnClose->RemoveListener(m_closeListener);
    }
}

void SettingWindow::OnPreOpen()
{
    for (SettingSwitch& settingSwitch : m_switches) {
        settingSwitch.Show();
    }
}

void SettingWindow::OnPreClose() { WindowMgr::Instance().SetMainScreenInput(true); }

void SettingWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<SettingWindow>(); }
