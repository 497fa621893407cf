/*
 * Draws one on/off setting and flips it on a tap. The switch keeps no copy of the state: Show
 * reads it from PlayerSettings, and OnClick writes the opposite value there before redrawing.
 * Controls are looked up once, and one that is not found is skipped while the others still work.
 */
#include "ui/SettingSwitch.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIRect.h"

SettingSwitch::SettingSwitch(const engine::GameObject* row, PlayerSwitch which) : m_which(which)
{
    m_button = Util::GetChildControl<engine::Button>(row, "btnSwitch");
    m_track = Util::GetChildControl<engine::Image>(row, "btnSwitch");
    m_knob = Util::GetChildControl<engine::UIRect>(row, "btnSwitch/imgKnob");
    m_state = Util::GetChildControl<engine::Text>(row, "btnSwitch/txtState");
    m_stateRect = Util::GetChildControl<engine::UIRect>(row, "btnSwitch/txtState");
}

void SettingSwitch::Bind()
{
    if (m_button != nullptr) {
        // The listener captures this object's address, so the switch must not move between Bind
        // and Unbind.
        m_listener = m_button->AddListener([this] { OnClick(); });
    }
}

void SettingSwitch::Unbind()
{
    if (m_button != nullptr) {
        m_button->RemoveListener(m_listener);
    }
}

void SettingSwitch::Show() { ShowState(PlayerSettings::Instance().IsOn(m_which)); }

void SettingSwitch::OnClick()
{
    PlayerSettings& settings = PlayerSettings::Instance();
    const bool on = !settings.IsOn(m_which);
    settings.Set(m_which, on);
    ShowState(on);
}

void SettingSwitch::ShowState(bool on)
{
    if (m_track != nullptr) {
        m_track->SetColor(ToolMgr::Instance().HexToColor(on ? ON_COLOR : OFF_COLOR));
    }
    if (m_knob != nullptr) {
        // Only x changes, to 40 when on and -40 when off; y stays as the layout has it.
        m_knob->SetAnchoredPosition(engine::Vec2(on ? KNOB_X : -KNOB_X, m_knob->AnchoredPosition().y));
    }
    if (m_state != nullptr) {
        m_state->SetText(on ? "ON" : "OFF");
    }
    if (m_stateRect != nullptr) {
        m_stateRect->SetAnchoredPosition(engine::Vec2(on ? -STATE_X : STATE_X, m_stateRect->AnchoredPosition().y));
    }
}
