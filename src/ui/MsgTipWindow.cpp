/*
 * Times a tip from opening to closing in two stages: Update counts frame time up to closeTime,
 * then a routine waits out the closing delay. A set coDelay means closing is under way; it keeps
 * Update from counting and from starting a second routine.
 */
#include "ui/MsgTipWindow.h"

#include "core/CoDelegator.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Text.h"

void MsgTipWindow::InitCtrl()
{
    txtTitle = Util::GetChildControl<engine::Text>(&gameObject(), "Root/imgBG/txtTitle");
    m_anim = Util::GetChildControl<engine::Animator>(&gameObject(), "Root/imgBG");
    btnClose = Util::GetChildControl<engine::Button>(&gameObject(), "Root/btnClose");
}

void MsgTipWindow::InitMsg()
{
    if (btnClose != nullptr) {
        m_closeListener = btnClose->AddListener([this] { OnCloseClick(); });
    }
}

void MsgTipWindow::ClearMsg()
{
    if (btnClose != nullptr) {
        btnClose->RemoveListener(m_closeListener);
    }
}

void MsgTipWindow::OnPreOpen() { curTime = 0.0f; }

void MsgTipWindow::OnOpen()
{
    if (m_anim != nullptr) {
        m_anim->Play(SHOW_STATE);
    }
    // A delay left from an earlier showing would otherwise close this one early.
    if (coDelay != engine::NO_ROUTINE) {
        CoDelegator::Instance().StopCoroutineEx(coDelay);
        coDelay = engine::NO_ROUTINE;
    }
}

void MsgTipWindow::Update()
{
    if (coDelay != engine::NO_ROUTINE) {
        return;
    }
    curTime += engine::Engine::Instance().GetTime().DeltaTime();
    if (curTime >= closeTime) {
        curTime = 0.0f;
        if (m_anim != nullptr) {
            m_anim->SetTrigger("Close");
        }
        coDelay = CoDelegator::Instance().StartCoroutine(CoCloseDelay());
    }
}

engine::Routine MsgTipWindow::CoCloseDelay()
{
    co_await engine::Wait(CLOSE_DELAY);
    WindowMgr::Instance().CloseWindow<MsgTipWindow>();
    CoDelegator::Instance().StopCoroutineEx(coDelay);
    coDelay = engine::NO_ROUTINE;
}

void MsgTipWindow::OnCloseClick()
{
    if (coDelay == engine::NO_ROUTINE) {
        // The next Update then passes the limit whatever the frame time, so a tap and a timeout
        // close the same way.
        curTime = closeTime;
    }
}
