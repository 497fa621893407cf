#pragma once
// The main screen open with its order panel raised, and helpers to drop weapons into the
// tray, let the pile come to rest and drag with the pointer, all at one frame time.

#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "engine/Body2D.h"
#include "engine/GameObject.h"
#include "engine/UIRect.h"
#include "engine/World2D.h"
#include "game/GameStateMgr.h"
#include "model/Tray.h"
#include "model/WeaponShape.h"
#include "support/GameTest.h"
#include "support/WeaponRef.h"
#include "ui/BattleWindow.h"

#include <string>

class TrayFixture : public GameTest {
protected:
    static constexpr float CELL = 91.0f;
    /// Local y of a weapon's origin lying on the tray floor (bottom of row 6).
    static constexpr float FLOOR_Y = -1276.0f;

    explicit TrayFixture(float dt) : m_dt(dt)
    {
        GameStateMgr::Instance().SwitchState(GameState::Loading);
        GameStateMgr::Instance().SwitchState(GameState::Battle);
        window = BattleWindow::Instance();
        window->OnUPClick();
        RunSeconds(1.0f, m_dt);
    }

    void Arrive(FloorType type, int level) { Send::SendMsg(SendType::GetWeapon, {type, level}); }
    static WeaponRef Last() { return WeaponRef::Last(); }
    static std::vector<WeaponRef> Listed() { return WeaponRef::Listed(); }
    static const std::vector<WeaponInfo>& Weapons() { return Tray::Instance().Weapons(); }
    static TrayGrid& Grid() { return Tray::Instance().Grid(); }
    /// Takes every listed weapon out of the tray, back to the pool.
    void ClearTray()
    {
        for (const WeaponRef& weapon : Listed()) {
            window->TrayView().Recycle(weapon.id);
            Tray::Instance().Unlist(weapon.id);
        }
    }

    /// Runs frames until every body in the tray rests (at most `limit` seconds).
    void Settle(float limit = 6.0f)
    {
        int quiet = 0;
        for (float t = 0.0f; t < limit && quiet < 3; t += m_dt) {
            Eng().Tick(m_dt);
            quiet = AllAtRest() ? quiet + 1 : 0;
        }
    }
    bool AllAtRest() const
    {
        for (const WeaponRef& info : Listed()) {
            const engine::Body2D* body = info->itemGO->GetComponent<engine::Body2D>();
            if (body == nullptr || !body->InWorld() || body->Speed() > 0.01f) {
                return false;
            }
        }
        return true;
    }
    /// Lets every column block run out.
    void Unblock() { RunSeconds(WeaponTrayView::CHECK_POS_DELAY + 0.05f, m_dt); }

    static engine::Vec2 ScreenOf(const WeaponRef& info)
    {
        return info->itemGO->GetComponent<engine::UIRect>()->ScreenCenter();
    }
    engine::Vec2 ImageScreenCentre(const WeaponRef& info) const
    {
        const engine::Transform* image = info->trans->GetChild(info->level);
        return image->gameObject().GetComponent<engine::UIRect>()->ScreenCenter();
    }
    void Press(const engine::Vec2& at)
    {
        Eng().GetInput().PointerDownAt(at);
        Eng().Tick(m_dt);
    }
    void MoveTo(const engine::Vec2& at)
    {
        Eng().GetInput().PointerMoveTo(at);
        Eng().Tick(m_dt);
    }
    void Release(const engine::Vec2& at)
    {
        Eng().GetInput().PointerUpAt(at);
        Eng().Tick(m_dt);
    }
    void Drag(const engine::Vec2& from, const engine::Vec2& to)
    {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    /// The active level image's index, or -1.
    static int ShownLevel(const WeaponRef& info)
    {
        for (int i = 0; i < info->trans->ChildCount(); ++i) {
            if (info->trans->GetChild(i)->gameObject().ActiveSelf()) {
                return i;
            }
        }
        return -1;
    }

    float m_dt;
    BattleWindow* window = nullptr;
};
