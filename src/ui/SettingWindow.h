#pragma once
// The settings window, opened by the gear on the main screen: one switch for each of the
// player's settings (sound, music, vibration, battery saver), each stored under its own
// key and applied at once when tapped.
//
// Life cycle: InitCtrl once at creation (one SettingSwitch per row); OnPreOpen shows the
// stored states, so they are right from the first visible frame; InitMsg/ClearMsg bind and
// unbind the switches and the close button. Open() takes the main screen's input; every
// close (the close button, a tap outside, Escape, a window of its group) gives it back.

#include "engine/Button.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/SettingSwitch.h"

#include <vector>

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    static constexpr const char* TYPE_NAME = "SettingWindow";

    /// Hands the main screen's input to the window and opens it.
    static void Open();
    void OnCloseClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnPreClose() override;

private:
    std::vector<SettingSwitch> m_switches;
    engine::Button* btnClose = nullptr;
    engine::ListenerId m_closeListener = 0;
};
