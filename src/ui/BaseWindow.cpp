/*
 * Runs a window through opening and closing: the state flag and hooks come first, then the
 * animation, whose end calls OnOpen or OnClose. DoOpen and DoClose do nothing when the window is
 * already in the wanted state. The animations share tweener and m_fadeTween, so each new one first
 * kills what is running. Awake must have run before the first open, because ResetWindow and the
 * fades use canvasGroup without a null check.
 */
#include "ui/BaseWindow.h"

#include "core/LocalAssetMgr.h"
#include "core/Util.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/MaskItemView.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace {

engine::TweenRunner& Tweens() { return engine::Engine::Instance().Tweens(); }

constexpr const char* NOT_IMPLEMENTED = "未实现";

} // namespace

void BaseWindow::Awake()
{
    AddClose();
    InitCtrl();
    canvasGroup = Util::AddMissingComponent<engine::FadeGroup>(&gameObject());
}

// Looked up on first use and then cached, so it already works in Awake, where AddClose reads it
// first.
WindowInfo& BaseWindow::windowInfo()
{
    if (m_windowInfo == nullptr) {
        m_windowInfo = Util::AddMissingComponent<WindowInfo>(&gameObject());
    }
    return *m_windowInfo;
}

void BaseWindow::AddClose()
{
    // An existing catcher is kept, so a second call adds no other one.
    if (!windowInfo().closeOnEmpty || emptyClose != nullptr) {
        return;
    }
    PrefabRef prefab = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    emptyClose = engine::Engine::Instance().GetScene().Instantiate(prefab.get());
    if (emptyClose == nullptr) {
        return;
    }
    emptyClose->SetLayer(gameObject().Layer());
    emptyClose->SetName("EmptyClose");
    emptyClose->GetTransform().SetParent(&transform(), false);
    // As the first child it lies behind the window's own content, which keeps its taps.
    emptyClose->GetTransform().SetAsFirstSibling();
    if (auto* button = emptyClose->GetComponent<engine::Button>()) {
        // Whatever the prefab had bound is removed, leaving CloseWindow as the one action.
        button->RemoveAllListeners();
        button->AddListener([this] { CloseWindow(); });
    }
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(WindowName()); }

void BaseWindow::DoOpen()
{
    if (hasOpen) {
        return;
    }
    // Set before the hooks run, so a DoOpen called from inside one of them returns at once.
    hasOpen = true;
    // The last close may have left the window at scale 0, alpha 0 or its off position; the
    // animation types that don't set these themselves rely on this reset.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnim();
    // For None and Custom, OnOpen has already run by now, so an override can't count on the mask
    // being there.
    if (windowInfo().mask) {
        AddMask();
    }
}

void BaseWindow::ResetWindow()
{
    transform().SetLocalPosition(windowInfo().openPos);
    transform().SetLocalScale(engine::Vec3(1.0f));
    canvasGroup->SetAlpha(1.0f);
}

void BaseWindow::KillTweens()
{
    // The parallel fade of ScaleAndAlpha goes too, or it would fight the next animation.
    Tweens().Kill(tweener);
    Tweens().Kill(m_fadeTween);
    tweener = engine::NO_TWEEN;
    m_fadeTween = engine::NO_TWEEN;
}

void BaseWindow::OnOpenAnimEnd()
{
    // Cleared first, so a window that closes itself in OnOpen keeps its close animation.
    tweener = engine::NO_TWEEN;
    OnOpen();
}

void BaseWindow::OnCloseAnimEnd()
{
    // Cleared before the hook, so an OnClose that starts a new animation keeps that animation's
    // id.
    tweener = engine::NO_TWEEN;
    OnClose();
}

void BaseWindow::PlayOpenAnim()
{
    KillTweens();
    const WindowInfo& info = windowInfo();
    const float time = info.animTime;
    auto done = [this] { OnOpenAnimEnd(); };
    switch (info.openAnimType) {
    case OpenAnimType::None:
        OnOpen();
        return;
    case OpenAnimType::Position:
        // ResetWindow has just put the window at openPos, so the slide has to be moved back to its
        // start first.
        transform().SetLocalPosition(info.defaultPos);
        tweener = Tweens().LocalMove(transform(), info.openPos, time, engine::TweenRunner::DEFAULT_EASE, done);
        return;
    case OpenAnimType::Scale:
        transform().SetLocalScale(engine::Vec3(0.0f));
        tweener = Tweens().Scale(transform(), 1.0f, time, engine::TweenRunner::DEFAULT_EASE, done);
        return;
    case OpenAnimType::Alpha:
        canvasGroup->SetAlpha(0.0f);
        tweener = Tweens().Fade(*canvasGroup, 1.0f, time, engine::TweenRunner::DEFAULT_EASE, done);
        return;
    case OpenAnimType::ScaleAndAlpha:
        canvasGroup->SetAlpha(0.0f);
        transform().SetLocalScale(engine::Vec3(0.0f));
        tweener = Tweens().Scale(transform(), 1.0f, time, engine::TweenRunner::DEFAULT_EASE, done);
        // Given no callback: only the scale reports the end, so OnOpen runs once.
        m_fadeTween = Tweens().Fade(*canvasGroup, 1.0f, time);
        return;
    case OpenAnimType::Custom:
        OnOpen();
        engine::Log::Error(NOT_IMPLEMENTED);
        return;
    }
}

// Works as a toggle: with a mask already held, the call releases it instead of taking a second
// one.
void BaseWindow::AddMask()
{
    if (mask == nullptr) {
        mask = WindowMgr::Instance().GetMaskView(&transform());
    } else {
        mask->ClearData();
        mask = nullptr;
    }
}

void BaseWindow::DoClose(bool needPlay)
{
    if (!hasOpen) {
        return;
    }
    // Cleared before the hooks, so a DoClose made from ClearMsg or OnPreClose returns at once and
    // nothing is removed twice.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (!needPlay) {
        OnClose();
        return;
    }
    PlayCloseAnim();
}

void BaseWindow::PlayCloseAnim()
{
    // An opening animation cut short here never reaches its end callback, so OnOpen can't arrive
    // after the close has begun.
    KillTweens();
    const WindowInfo& info = windowInfo();
    const float time = info.animTime;
    auto done = [this] { OnCloseAnimEnd(); };
    switch (info.closeAnimType) {
    case OpenAnimType::None:
        OnClose();
        return;
    case OpenAnimType::Position:
        transform().SetLocalPosition(info.openPos);
        tweener = Tweens().LocalMove(transform(), info.defaultPos, time, engine::TweenRunner::DEFAULT_EASE, done);
        return;
    case OpenAnimType::Scale:
        tweener = Tweens().Scale(transform(), 0.0f, time, engine::TweenRunner::DEFAULT_EASE, done);
        return;
    case OpenAnimType::Alpha:
        tweener = Tweens().Fade(*canvasGroup, 0.0f, time, engine::TweenRunner::DEFAULT_EASE, done);
        return;
    case OpenAnimType::ScaleAndAlpha:
        tweener = Tweens().Scale(transform(), 0.0f, time, engine::TweenRunner::DEFAULT_EASE, done);
        m_fadeTween = Tweens().Fade(*canvasGroup, 0.0f, time);
        return;
    case OpenAnimType::Custom:
        OnClose();
        engine::Log::Error(NOT_IMPLEMENTED);
        return;
    }
}

// The mask is released here and not in DoClose, so it stays up until the close animation has
// finished.
void BaseWindow::OnClose()
{
    if (mask != nullptr) {
        mask->ClearData();
        mask = nullptr;
    }
    gameObject().SetActive(false);
}
