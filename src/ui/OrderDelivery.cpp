/*
 * Matches listed tray weapons to order slots and disposes of those a finished order no longer
 * needs. FreshOrder claims a place and unlists the weapon at once, while a routine moves its
 * object later, so the tray's list and its visible objects differ for half a second. FinishCheck
 * either removes the leftovers in one go or starts a routine that sells them one by one. Held
 * weapons are passed over throughout.
 */
#include "ui/OrderDelivery.h"

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/UIRoot.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "model/OrderBook.h"
#include "model/Tray.h"
#include "refdata/RefFloorType.h"
#include "scene/FXMgr.h"
#include "ui/AddOrderProxy.h"
#include "ui/WeaponTrayView.h"

#include <string>
#include <utility>

namespace {

/// Seconds a weapon waits in the tray before flying to its slot.
constexpr float GET_MOVE_DELAY = 0.5f;
/// Seconds between two leftover sales.
constexpr float RECOVERY_DELAY = 0.1f;

} // namespace

OrderDelivery::OrderDelivery(WeaponTrayView& tray, SlotViews slotViews) : m_tray(tray), m_slotViews(std::move(slotViews))
{
}

void OrderDelivery::FreshOrder(FloorType type)
{
    OrderBook& book = OrderBook::Instance();
    const std::vector<WeaponInfo>& weapons = Tray::Instance().Weapons();
    // Claims change only the slots' counts, never the list of slots.
    for (const OrderSlot& slot : book.Slots()) {
        AddOrderProxy* view = m_slotViews(slot.index);
        bool sent = false;
        for (size_t k = 0; k < weapons.size() && view != nullptr;) {
            const WeaponInfo candidate = weapons[k];
            if (candidate.floorType != type || !slot.Takes(candidate.floorType, candidate.level) ||
                m_tray.IsHeld(candidate.id)) {
                ++k;
                continue;
            }
            // Claim and unlist come before the wait: the next Takes sees the reduced need, and no
            // later call can pick this weapon again. Unlisting shortens the list, so k stays and
            // points at the next weapon.
            book.Claim(slot.index);
            Tray::Instance().Unlist(candidate.id);
            coGetMoveDelay = CoDelegator::Instance().StartCoroutine(COGetMoveDelay(view, candidate.id));
            sent = true;
        }
        // At most one slot is served per call; later slots wait for a further call.
        if (sent) {
            return;
        }
    }
}

engine::Routine OrderDelivery::COGetMoveDelay(AddOrderProxy* slot, int weaponID)
{
    // Remembered before the wait and compared on landing, so a weapon sent for an earlier order
    // does not count towards the next.
    const int serial = slot->OrderSerial();
    co_await engine::Wait(GET_MOVE_DELAY);
    const engine::GameObject* item = m_tray.Object(weaponID);
    // Without an object the flight starts at the slot itself.
    const engine::Vec3 from = item != nullptr ? item->GetTransform().Position() : slot->Position();
    const engine::UIRoot* space = slot->itemGO != nullptr ? engine::UIRoot::Of(slot->itemGO->GetTransform()) : nullptr;
    FXMgr::Instance().ShowSynFX(
        "Syn", from, slot->Position(),
        [slot, serial] {
            if (slot->OrderSerial() == serial) {
                slot->FreshNum(1);
            }
        },
        space != nullptr ? &space->transform() : nullptr);
    m_tray.Recycle(weaponID);
}

void OrderDelivery::FinishCheck(FloorType type, int level)
{
    if (!OrderBook::Instance().Wants(type)) {
        coRecoveryWeaponDelay = CoDelegator::Instance().StartCoroutine(CORecoveryWeaponDelay(type));
        return;
    }
    const std::vector<WeaponInfo>& weapons = Tray::Instance().Weapons();
    for (size_t k = 0; k < weapons.size();) {
        const WeaponInfo leftover = weapons[k];
        // An order of level 5 leaves weapons of level 4, as those are what it takes.
        if (leftover.floorType != type || leftover.level + 1 != level || m_tray.IsHeld(leftover.id)) {
            ++k;
            continue;
        }
        RemoveLeftover(leftover.id);
    }
}

engine::Routine OrderDelivery::CORecoveryWeaponDelay(FloorType type)
{
    const std::vector<WeaponInfo>& weapons = Tray::Instance().Weapons();
    for (size_t k = 0; k < weapons.size();) {
        // Copied, because the level is still needed for the price after the entry is unlisted.
        const WeaponInfo leftover = weapons[k];
        if (leftover.floorType != type || m_tray.IsHeld(leftover.id)) {
            ++k;
            continue;
        }
        RemoveLeftover(leftover.id);
        const int saleRow = leftover.level * RefFloorType::LevelsPerWeaponLevel();
        CurrencyMgr::Instance().Add(FactoryMgr::Instance().GetFloorCoin(saleRow));
        co_await engine::Wait(RECOVERY_DELAY);
        // The list may have changed during the wait: walk it again from the front.
        k = 0;
    }
}

void OrderDelivery::RemoveLeftover(int weaponID)
{
    // The position must be read before Recycle gives the object back.
    if (const engine::GameObject* item = m_tray.Object(weaponID)) {
        Send::SendMsg(SendType::PlayFX, {std::string("Coin"), item->GetTransform().Position()});
    }
    m_tray.Recycle(weaponID);
    Tray::Instance().Unlist(weaponID);
}
