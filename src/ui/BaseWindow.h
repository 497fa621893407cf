#pragma once
// Base of every window: the component on a window's root object.
//
// Life cycle (driven by WindowMgr):
//   creation (Awake, once, while the template is copied): AddClose, InitCtrl, fade group.
//   open:  ResetWindow, OnPreOpen, InitMsg, activate, open animation, mask ... OnOpen
//          (OnOpen at once for None and Custom, else when the animation completes).
//   close: ClearMsg, OnPreClose, close animation ... OnClose (base: frees the mask and
//          deactivates the window).
// hasOpen is true from the start of opening until the start of closing. Animations run
// on unscaled time; a new one kills the running one without completing it.

#include "engine/Component.h"
#include "engine/TweenRunner.h"

namespace engine {
class FadeGroup;
class GameObject;
} // namespace engine

class MaskItemView;
class WindowInfo;

class BaseWindow : public engine::Component {
public:
    void Awake() override;

    /// The window's class name: its key in the manager and its asset name.
    virtual const char* WindowName() const = 0;

    /// The settings on the same object; default settings are added when the object has none.
    WindowInfo& windowInfo();

    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();

    /// Closes this window through the manager; bound to the tap-outside catcher.
    virtual void CloseWindow();

    /// Tap-outside catcher, or nullptr.
    engine::GameObject* emptyClose = nullptr;
    /// The mask held while open, or nullptr.
    MaskItemView* mask = nullptr;
    bool hasOpen = false;
    engine::TweenId tweener = engine::NO_TWEEN;
    engine::FadeGroup* canvasGroup = nullptr;

protected:
    /// Looks up child controls; once, at creation.
    virtual void InitCtrl() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    /// Overrides call the base first.
    virtual void OnClose();
    /// Registers bus listeners and button handlers; on every open.
    virtual void InitMsg() {}
    /// Removes what InitMsg added; on every close.
    virtual void ClearMsg() {}

private:
    void KillTweens();
    void OnOpenAnimEnd();
    void OnCloseAnimEnd();

    WindowInfo* m_windowInfo = nullptr;
    /// The unstored fade that runs beside the scale of ScaleAndAlpha.
    engine::TweenId m_fadeTween = engine::NO_TWEEN;
};
