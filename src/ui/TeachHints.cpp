/*
 * Chooses which tutorial finger to show and moves the drag hint between two swords. Open picks the
 * step to resume from the floor count, slot 0's order and the stored panel flag. StartDragHint
 * runs a routine that requests the swords, waits, places the finger and sets isShowFinger. While
 * that flag is set, PanelHint may show the finger and DragHint glides it; EndDragHint clears the
 * flag. Cover changes only the fingers' alpha, so their active state survives a covering window.
 */
#include "ui/TeachHints.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "model/OrderBook.h"
#include "model/Tray.h"
#include "scene/FactoryViewMgr.h"
#include "ui/AddOrderProxy.h"
#include "ui/WeaponTrayView.h"

#include <utility>

namespace {

void SetShown(engine::GameObject* object, bool shown)
{
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

} // namespace

TeachHints::TeachHints(WeaponTrayView& tray, SlotViews slotViews) : m_tray(tray), m_slotViews(std::move(slotViews)) {}

void TeachHints::InitCtrl(const engine::GameObject& screen)
{
    imgUpFinger = Util::GetChild(&screen, "Root/OrderBG/imgUpFinger");
    upgradeFinger = Util::GetChild(&screen, "Root/btnUpgrade/UpgradeFinger");
    imgFinger = Util::GetChild(&screen, "Root/OrderBG/imgFinger");
    const engine::GameObject* button = Util::GetChild(&screen, "Root/OrderBG/btnUP");
    panelButton = button != nullptr ? &button->GetTransform() : nullptr;
    // Forgets the last fade, so the next Cover call applies its alpha to the fingers just found.
    m_covered.reset();
}

void TeachHints::Open(bool panelUp, const std::function<void()>& raisePanel)
{
    const int floors = FactoryViewMgr::Instance().GetGetCurrentFloorCount();
    // The order steps belong to exactly one floor. With none the upgrade finger is shown, and with
    // two or more it is hidden.
    if (floors != 1) {
        SetShown(upgradeFinger, floors == 0);
        return;
    }
    // A tutorial order restored from the store: two more free swords (the tray is not
    // stored) and the step reached: the panel finger, or once the panel was raised, the
    // panel up again with the drag hint.
    if (SlotZeroHasOrder() && LocalSave::GetBool(TEACH_PANEL, false)) {
        raisePanel();
        StartDragHint();
    } else if (SlotZeroHasOrder()) {
        ShowUpFinger(panelUp);
    } else {
        ShowAddFinger();
    }
}

bool TeachHints::SlotZeroHasOrder()
{
    const OrderSlot* slot = OrderBook::Instance().Slot(0);
    return slot != nullptr && slot->refOrder != nullptr;
}

void TeachHints::ShowAddFinger()
{
    if (AddOrderProxy* slot = m_slotViews(0)) {
        slot->ShowFinger();
    }
}

void TeachHints::ShowUpFinger(bool panelUp)
{
    // With the panel already up there is nothing to point at, but the swords and the drag hint
    // still follow.
    if (!panelUp && imgUpFinger != nullptr) {
        if (panelButton != nullptr) {
            imgUpFinger->GetTransform().SetPosition(panelButton->Position());
        }
        imgUpFinger->SetActive(true);
    }
    StartDragHint();
}

void TeachHints::StartDragHint() { coShowFingerDelay = CoDelegator::Instance().StartCoroutine(CoShowFingerDelay()); }

engine::Routine TeachHints::CoShowFingerDelay()
{
    Send::SendMsg(SendType::GetWeapon, {FloorType::Sword, 0});
    Send::SendMsg(SendType::GetWeapon, {FloorType::Sword, 0});
    co_await engine::Wait(FINGER_DELAY);
    // Read after the wait, so the tray is seen as it is now. On a first run the first weapon
    // becomes the start and the second the target, then the loop ends. With a single weapon the
    // target stays null, and DragHint leaves the finger where it was placed.
    for (const WeaponInfo& info : Tray::Instance().Weapons()) {
        engine::GameObject* item = m_tray.Object(info.id);
        engine::Transform* node = item != nullptr ? &item->GetTransform() : nullptr;
        if (fingerStartPos == nullptr) {
            fingerStartPos = node;
            continue;
        }
        if (fingerMovePos == nullptr && node != fingerStartPos) {
            fingerMovePos = node;
        }
        break;
    }
    // A sword merged or sent away meanwhile (or a full tray) leaves nothing to point at.
    if (imgFinger == nullptr || fingerStartPos == nullptr ||
        m_tray.ListedID(&fingerStartPos->gameObject()) == TrayGrid::NO_WEAPON) {
        co_return;
    }
    imgFinger->GetTransform().SetPosition(fingerStartPos->Position() + fingerOffset);
    isShowFinger = true;
}

void TeachHints::DragHint(bool onBattle)
{
    if (imgFinger == nullptr) {
        return;
    }
    if (imgFinger->ActiveSelf() && fingerMovePos != nullptr) {
        GlideDragFinger();
    }
    // A tap hides the finger but leaves isShowFinger set, so PanelHint can bring it back.
    if (engine::Engine::Instance().GetInput().PointerDown() && onBattle) {
        imgFinger->SetActive(false);
    }
    if (!isShowFinger) {
        imgFinger->SetActive(false);
    }
}

void TeachHints::GlideDragFinger()
{
    engine::Transform& finger = imgFinger->GetTransform();
    const engine::Vec3 position = finger.Position();
    engine::Vec3 target = fingerMovePos->Position() + fingerOffset;
    // The finger keeps its own depth. A difference in z would count towards the distance and could
    // keep it above FINGER_ARRIVED for good.
    target.z = position.z;
    if (engine::VectorMath::Distance(position, target) > FINGER_ARRIVED) {
        // At 0.02 s a frame the factor is 2.5 * 0.02 = 0.05, a twentieth of the way still left.
        // The finger therefore slows down as it gets closer, and the distance threshold decides
        // when it has arrived.
        const float factor = fingerMoveSpeed * engine::Engine::Instance().GetTime().DeltaTime();
        finger.SetPosition(engine::VectorMath::Slerp(position, target, factor));
    } else if (fingerStartPos != nullptr) {
        // Jumps back to the first sword, from where the glide begins again.
        engine::Vec3 start = fingerStartPos->Position() + fingerOffset;
        start.z = position.z;
        finger.SetPosition(start);
    }
}

void TeachHints::PanelHint(bool panelUp, bool arrived)
{
    if (imgFinger == nullptr) {
        return;
    }
    if (!panelUp) {
        imgFinger->SetActive(false);
        return;
    }
    if (arrived && isShowFinger && SlotZeroHasOrder()) {
        imgFinger->SetActive(true);
    }
}

void TeachHints::Cover(bool covered, int slotCount)
{
    // Nothing else fades the fingers, so a frame covered as the last one was changes nothing.
    if (m_covered == covered && m_coveredSlots == slotCount) {
        return;
    }
    m_covered = covered;
    // The count is remembered too, because a slot added while the screen is covered brings a
    // finger that has not been faded yet.
    m_coveredSlots = slotCount;
    const float alpha = covered ? 0.0f : 1.0f;
    auto fade = [alpha](engine::GameObject* hint) {
        if (engine::FadeGroup* group = hint != nullptr ? hint->GetComponent<engine::FadeGroup>() : nullptr) {
            group->SetAlpha(alpha);
        }
    };
    fade(upgradeFinger);
    fade(imgUpFinger);
    fade(imgFinger);
    for (int i = 0; i < slotCount; ++i) {
        if (const AddOrderProxy* slot = m_slotViews(i)) {
            fade(slot->FingerObject());
        }
    }
}

void TeachHints::OnPanelRaised()
{
    SetShown(imgUpFinger, false);
    // Raising the panel before slot 0 has an order does not complete the step; storing it then
    // would make Open skip the panel finger later.
    if (FactoryViewMgr::Instance().isOnTeach() && SlotZeroHasOrder()) {
        LocalSave::SetBool(TEACH_PANEL, true);
    }
}

void TeachHints::EndDragHint()
{
    // Hiding alone would not last: with the flag still set, PanelHint would show the finger again.
    isShowFinger = false;
    SetShown(imgFinger, false);
}

void TeachHints::HideUpgradeFinger() { SetShown(upgradeFinger, false); }
