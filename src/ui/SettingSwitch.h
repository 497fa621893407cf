#pragma once
// One switch of the settings window, a view of one of the player's settings: a track that
// is a button, green with its knob on the right and "ON" while the setting is on, grey
// with the knob on the left and "OFF" while it is off. A tap flips the setting (which is
// stored and applied at once) and shows the new state.
//
// Life cycle: made once when the window is created, from the row's "btnSwitch" child;
// Bind/Unbind on every open/close of the window; Show whenever the window opens.

#include "engine/Button.h"
#include "model/PlayerSettings.h"

namespace engine {
class GameObject;
class Image;
class Text;
class UIRect;
} // namespace engine

class SettingSwitch {
public:
    static constexpr const char* ON_COLOR = "#4CC23A";
    static constexpr const char* OFF_COLOR = "#8A8F99";
    /// The knob's anchored x on the track: right of the middle while on.
    static constexpr float KNOB_X = 40.0f;
    /// The state word's anchored x: on the side the knob leaves free.
    static constexpr float STATE_X = 24.0f;

    SettingSwitch(const engine::GameObject* row, PlayerSwitch which);

    void Bind();
    void Unbind();
    /// Shows the stored state of the setting.
    void Show();
    PlayerSwitch Which() const { return m_which; }

private:
    void OnClick();
    void ShowState(bool on);

    PlayerSwitch m_which;
    engine::Button* m_button = nullptr;
    engine::Image* m_track = nullptr;
    engine::UIRect* m_knob = nullptr;
    engine::Text* m_state = nullptr;
    engine::UIRect* m_stateRect = nullptr;
    engine::ListenerId m_listener = 0;
};
