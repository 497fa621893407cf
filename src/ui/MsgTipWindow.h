#pragma once
// A one-line tip that closes itself: shown closeTime (1.5 s of game time), then its
// animator plays "Close" and the window closes 0.5 s later. The close button cuts the
// first part short (closing starts next frame); a tap during the closing delay does
// nothing. ShowTip while the tip is open only replaces the text.

#include "core/Util.h"
#include "engine/Button.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "ui/BaseWindowWrapper.h"

#include <string_view>

namespace engine {
class Animator;
class Text;
} // namespace engine

class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
public:
    static constexpr const char* TYPE_NAME = "MsgTipWindow";
    /// The tip's animator state shown while the tip is up (its authored default state).
    static constexpr const char* SHOW_STATE = "Show";

    /// Sets the text ("{0}"-style placeholders filled with `objs`) and opens the tip.
    template <typename... Args>
    static void ShowTip(std::string_view titleStr, const Args&... objs)
    {
        if (MsgTipWindow* tip = Instance()) {
            Util::SetText(tip->txtTitle, titleStr, objs...);
        }
        WindowMgr::Instance().OpenWindow<MsgTipWindow>();
    }

    void Update() override;
    void OnCloseClick();

    float curTime = 0.0f;
    float closeTime = 1.5f;
    engine::RoutineHandle coDelay = engine::NO_ROUTINE;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;

private:
    static constexpr float CLOSE_DELAY = 0.5f;

    engine::Routine CoCloseDelay();

    engine::Text* txtTitle = nullptr;
    engine::Animator* m_anim = nullptr;
    engine::Button* btnClose = nullptr;
    engine::ListenerId m_closeListener = 0;
};
