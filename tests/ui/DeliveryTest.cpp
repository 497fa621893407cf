/*
 * Follows weapons from the tray to the order slots and on to payment, coin flight and leftovers.
 * An arrival message puts a weapon in the tray and at once assigns the matching waiting weapons to
 * slots; the flight and the delivery follow over the next frames. Two slot counters mark these
 * stages: WeaponNum rises when a weapon is assigned, getNum when it lands. The tests therefore
 * read WeaponNum right after a message and getNum after running DELIVERY_TIME.
 */
#include "ui/BattleWindow.h"

#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UIRect.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "model/PlayerProgress.h"
#include "model/Tray.h"
#include "support/WeaponRef.h"
#include "ui/GetWindow.h"
#include "ui/OrderFixture.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

/// Tray weapons sent to the order slots, completed orders' leftovers; no floor is built,
/// so only the weapons a test hands to the tray arrive.
class Delivery : public OrderFixture, public ::testing::WithParamInterface<float> {
protected:
    // With no sword floor running, nothing produces weapons in the background, so exact tray
    // counts can be expected.
    void SetUp() override { StartGame({.level = 25, .swordFloor = 0}); }
    float Dt() const { return GetParam(); }
    /// Seconds enough for the wait in the tray, the flight to a slot and the arrival.
    static constexpr float DELIVERY_TIME = 3.0f;

    static void Arrive(FloorType type, int level) { Send::SendMsg(SendType::GetWeapon, {type, level}); }
    /// What accepting a card on the board does: store the order, then hand it to the slot.
    static void Accept(int slot, const std::string& value)
    {
        // The text holds the order id, the number of weapons, the experience and the coins:
        // "101,5,16,190" asks for 5 weapons and pays 16 experience and 190 coins. Parse is
        // dereferenced directly, so a test must pass a valid order.
        ASSERT_TRUE(OrderBook::Instance().Accept(slot, *OrderValue::Parse(value)));
    }
    // The level is the tray's own, one below the level of the order that takes it.
    static int InTray(FloorType type, int level)
    {
        const auto& list = Tray::Instance().Weapons();
        return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const WeaponInfo& weapon) {
            return weapon.floorType == type && weapon.level == level;
        }));
    }
};

/// Game times of the coin changes.
struct CoinProbe {
    // One entry for each coin message, so the size gives the number of changes and the differences
    // give their spacing.
    std::vector<double> times;
    void CoinChange(const Payload&) { times.push_back(engine::Engine::Instance().GetTime().GameTime()); }
};

TEST_P(Delivery, AnOrderTakesOnlyWeaponsOneLevelBelowItAndWaitingOnesGoAtTheNextArrival)
{
    for (int k = 0; k < 3; ++k) {
        Arrive(FloorType::Sword, 1);
    }
    Arrive(FloorType::Sword, 0);
    Accept(0, "101,5,16,190");
    EXPECT_EQ(Slot(0).WeaponNum, 0) << "accepting sends nothing by itself";
    RunSeconds(1.1f, Dt());

    // This level-0 sword does not fit the order itself. Its arrival just triggers the pass that
    // sends the three waiting level-1 swords.
    Arrive(FloorType::Sword, 0);
    EXPECT_EQ(Slot(0).WeaponNum, 3) << "the three level-1 swords go together";
    EXPECT_EQ(InTray(FloorType::Sword, 1), 0);
    EXPECT_EQ(InTray(FloorType::Sword, 0), 2);
    RunSeconds(0.4f, Dt());
    EXPECT_EQ(Slot(0).getNum, 0) << "they wait half a second in the tray";
    RunSeconds(DELIVERY_TIME, Dt());
    EXPECT_EQ(Slot(0).getNum, 3);
    EXPECT_EQ(TextOf(SlotChild(0, "imgNum/txtNum")), "3/5");

    Arrive(FloorType::Axe, 1);
    Arrive(FloorType::Sword, 1);
    RunSeconds(1.1f, Dt());
    Arrive(FloorType::Sword, 1);
    EXPECT_EQ(Slot(0).WeaponNum, 5);
    EXPECT_EQ(InTray(FloorType::Axe, 1), 1);
    RunSeconds(DELIVERY_TIME, Dt());
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse);
    // Leftovers are cleared by the completed order's type, so the two level-0 swords go while the
    // axe stays.
    EXPECT_EQ(InTray(FloorType::Sword, 0), 0) << "no slot wants swords any more: the rest are sold";
    EXPECT_EQ(InTray(FloorType::Axe, 1), 1);
}

TEST_P(Delivery, AHeldWeaponAnOrderWantsIsOfferedAgainWhenLetGo)
{
    Main().OnUPClick();
    RunSeconds(1.0f, Dt());
    Arrive(FloorType::Sword, 1);
    RunSeconds(2.0f, Dt());
    // A copy, because the id is still needed after the weapon has left the tray's list.
    const WeaponInfo held = Tray::Instance().Weapons().front();
    // Accepted after the sword is already in the tray, so the sword is still there to be picked
    // up; accepting alone sends nothing.
    Accept(0, "101,2,16,190");
    engine::Input& input = Eng().GetInput();
    input.PointerDownAt(Main().TrayView().Object(held.id)->GetComponent<engine::UIRect>()->ScreenCenter());
    // Each pointer change is followed by a frame so that the screen handles press, move and
    // release one after the other.
    Eng().Tick(Dt());
    ASSERT_NE(Main().HeldWeapon(), nullptr);
    const engine::Vec2 empty(270.0f, 20.0f);
    input.PointerMoveTo(empty);
    Eng().Tick(Dt());
    Arrive(FloorType::Sword, 1);
    EXPECT_EQ(Slot(0).WeaponNum, 1) << "the arrival goes; the held one is skipped";
    input.PointerUpAt(empty);
    Eng().Tick(Dt());
    EXPECT_EQ(Main().HeldWeapon(), nullptr);
    EXPECT_EQ(Slot(0).WeaponNum, 2) << "let go, it is offered to the slot at once";
    RunSeconds(DELIVERY_TIME, Dt());
    EXPECT_EQ(Tray::Instance().Find(held.id), nullptr) << "it flew to the order";
}

TEST_P(Delivery, PaidCoinsFlyToTheCounterOnceTheRewardIsCollectedAndCountUp)
{
    CurrencyMgr::Instance().SetCoin(10.0);
    Accept(0, "200,1,22,36");
    Arrive(FloorType::Axe, 1);
    RunSeconds(DELIVERY_TIME, Dt());
    ASSERT_NE(GetWindow::Instance(), nullptr);
    ASSERT_TRUE(GetWindow::Instance()->hasOpen) << "the reward window is up";
    // Paying and showing are separate: the stored total is 10 + 36 = 46 as soon as the order
    // completes, while the counter holds back the 36 until the coins have landed.
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 46.0) << "the stored total does not wait";
    EXPECT_EQ(Main().Coins().Shown(), 10.0) << "the counter waits behind the reward window";
    EXPECT_FALSE(Main().Flight().Flying());
    // Closing the reward window starts the flight. The checks then look at 0.2 s (flying), 0.7 s
    // (counting) and 1.3 s (finished).
    WindowMgr::Instance().CloseWindow<GetWindow>();
    RunSeconds(0.2f, Dt());
    EXPECT_TRUE(Main().Flight().Flying());
    EXPECT_EQ(Main().Coins().Shown(), 10.0) << "in flight";
    RunSeconds(0.5f, Dt());
    EXPECT_GT(Main().Coins().Shown(), 10.0) << "counting up";
    EXPECT_LT(Main().Coins().Shown(), 46.0);
    RunSeconds(0.6f, Dt());
    EXPECT_EQ(Main().Coins().Shown(), 46.0);
    EXPECT_FALSE(Main().Flight().Flying());
}

TEST_P(Delivery, LeftoversAreSoldATenthOfASecondApartWhenNoOtherSlotWantsTheType)
{
    for (int k = 0; k < 3; ++k) {
        Arrive(FloorType::Axe, 0);
    }
    Arrive(FloorType::Sword, 0);
    Accept(0, "200,1,22,36");
    RunSeconds(1.1f, Dt());
    // Zeroed before the probe is registered, so this change is not among the recorded times.
    CurrencyMgr::Instance().SetCoin(0.0);
    CoinProbe probe;
    Send::RegisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(&probe, &CoinProbe::CoinChange));
    Arrive(FloorType::Axe, 1);
    RunSeconds(DELIVERY_TIME, Dt());
    Send::UnregisterMsg(SendType::CoinChange, BroadcastCallBack::Bind(&probe, &CoinProbe::CoinChange));

    EXPECT_EQ(InTray(FloorType::Axe, 0), 0);
    EXPECT_EQ(InTray(FloorType::Sword, 0), 1);
    const double levelZeroPrice = FactoryMgr::Instance().GetFloorCoin(0);
    EXPECT_EQ(levelZeroPrice, 4) << "the floor level table answers for level 0";
    // The order's 36 plus three level-0 axes at 4 each gives 48. The sword is of another type and
    // is not sold.
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 36 + 3 * levelZeroPrice);
    ASSERT_EQ(probe.times.size(), 4u) << "three sales and the order's coins";
    // Sales happen on frame boundaries, so a gap may be off by up to one frame.
    EXPECT_NEAR(probe.times[1] - probe.times[0], 0.1f, Dt() + 1e-4f);
    EXPECT_NEAR(probe.times[2] - probe.times[1], 0.1f, Dt() + 1e-4f);
}

TEST_P(Delivery, LeftoversOfTheCompletedLevelAreRemovedUnpaidWhileAnotherSlotWantsTheType)
{
    // Slot 1 still wants swords, which changes what happens to slot 0's leftovers: they are
    // removed without payment, and just those of the delivered level.
    Accept(1, "110,5,35,450");  // swords of level 3: tray level 2
    for (int k = 0; k < 3; ++k) {
        Arrive(FloorType::Sword, 1);
    }
    Arrive(FloorType::Sword, 0);
    RunSeconds(1.1f, Dt());
    CurrencyMgr::Instance().SetCoin(0.0);
    Accept(0, "101,1,16,38");
    Arrive(FloorType::Ring, 0);
    Arrive(FloorType::Sword, 0);
    EXPECT_EQ(Slot(0).WeaponNum, 1);
    RunSeconds(DELIVERY_TIME, Dt());

    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse);
    // Of the three level-1 swords one was delivered and the other two were removed, so 38 coins is
    // the order's pay alone.
    EXPECT_EQ(InTray(FloorType::Sword, 1), 0) << "removed";
    EXPECT_EQ(InTray(FloorType::Sword, 0), 2) << "another level: kept";
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 38.0) << "only the order pays";
    EXPECT_EQ(Slot(1).addOrderState, AddOrderState::InUse);
}

TEST_P(Delivery, TwoSlotsWantingTheSameWeaponAreServedInSlotOrder)
{
    Accept(0, "101,2,16,76");
    Accept(1, "102,2,26,60");
    Arrive(FloorType::Sword, 1);
    EXPECT_EQ(Slot(0).WeaponNum, 1);
    Arrive(FloorType::Sword, 1);
    EXPECT_EQ(Slot(0).WeaponNum, 2);
    // Slot 1 gets nothing until slot 0 has been assigned its full count, even though slot 0's
    // swords are still on their way.
    EXPECT_EQ(Slot(1).WeaponNum, 0);
    Arrive(FloorType::Sword, 1);
    EXPECT_EQ(Slot(1).WeaponNum, 1);
    RunSeconds(DELIVERY_TIME, Dt());
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse);
    EXPECT_EQ(Slot(1).getNum, 1);
}

TEST_P(Delivery, ARestoredOrderIsSentOnlyWhatItStillNeeds)
{
    // The saved order has to be written between the reset and the start, because starting the game
    // restores the slots.
    ResetGame();
    LocalSave::SetInt("OrderId_0GetNum", 1);
    LocalSave::SetString("OrderId_0", "101,3,16,114");
    StartGame({.level = 1, .swordFloor = 0});
    for (int k = 0; k < 3; ++k) {
        Arrive(FloorType::Sword, 1);
    }
    // The one already delivered counts as assigned, so 1 + 2 reaches 3 and the third sword stays
    // in the tray.
    EXPECT_EQ(Slot(0).WeaponNum, 3);
    EXPECT_EQ(InTray(FloorType::Sword, 1), 1) << "one delivered before the restart";
    RunSeconds(DELIVERY_TIME, Dt());
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse);
    // The delivered count goes back to 0 on completion, ready for the slot's next order.
    EXPECT_EQ(Slot(0).getNum, 0);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 16.0f);
}

TEST_P(Delivery, WeaponsInFlightWhenAFloorUpgradeCompletesTheOrderDoNotCountForTheNextOne)
{
    Accept(0, "101,3,16,114");
    Arrive(FloorType::Sword, 1);
    Arrive(FloorType::Sword, 1);
    EXPECT_EQ(Slot(0).WeaponNum, 2);
    // Completes the order while both swords are still flying, which frees the slot for a new one
    // before they land.
    Send::SendMsg(SendType::FloorUpgradeCheck, {BuildType::Sword, 5});
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse);
    Accept(0, "102,3,26,90");
    EXPECT_EQ(Slot(0).WeaponNum, 0);
    RunSeconds(DELIVERY_TIME, Dt());
    // A landing weapon must be matched to the order it was sent for and not just to the slot;
    // otherwise the new order would start at 2 of 3.
    EXPECT_EQ(Slot(0).getNum, 0) << "the two swords belonged to the completed order";
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::InUse);
    EXPECT_EQ(LocalSave::GetString("OrderId_0", ""), "102,3,26,90");
}

TEST_P(Delivery, AFullTrayStopsWeaponsGoingUp)
{
    Accept(0, "130,5,80,3285");  // wants level-4 swords, none arrive
    EXPECT_TRUE(BattleWindow::OrderCheckOpen(FloorType::Sword));
    // Two 3-row swords fill each of the 8 columns.
    for (int round = 0; round < 2; ++round) {
        for (int column = 0; column < 8; ++column) {
            Arrive(FloorType::Sword, 0);
        }
        RunSeconds(1.1f, Dt());
    }
    EXPECT_EQ(InTray(FloorType::Sword, 0), 16);
    EXPECT_FALSE(BattleWindow::OrderCheckOpen(FloorType::Sword));
    // A full tray closes the check for axes as well, although the order in slot 0 is for swords.
    EXPECT_FALSE(BattleWindow::OrderCheckOpen(FloorType::Axe));
}

TEST_P(Delivery, AMergedWeaponIsOfferedToTheSlots)
{
    Accept(0, "101,2,16,76");
    Arrive(FloorType::Sword, 0);
    Arrive(FloorType::Sword, 0);
    RunSeconds(2.0f, Dt());
    // The order needs tray level 1, so both level-0 swords must still be here to be merged.
    ASSERT_EQ(InTray(FloorType::Sword, 0), 2);
    auto centre = [](const WeaponRef& weapon) {
        return weapon->trans->GetChild(0)->gameObject().GetComponent<engine::UIRect>()->ScreenCenter();
    };
    // Both positions are taken before the drag, since the merge changes the list of weapons.
    const engine::Vec2 from = centre(WeaponRef::Listed()[0]);
    const engine::Vec2 to = centre(WeaponRef::Listed()[1]);
    engine::Input& input = Eng().GetInput();
    input.PointerDownAt(from);
    Run(1, Dt());
    input.PointerMoveTo(to);
    Run(1, Dt());
    input.PointerUpAt(to);
    Run(1, Dt());
    EXPECT_EQ(InTray(FloorType::Sword, 0), 0);
    EXPECT_EQ(Slot(0).WeaponNum, 1) << "the level-1 sword made by the merge goes to the order";
    RunSeconds(DELIVERY_TIME, Dt());
    EXPECT_EQ(Slot(0).getNum, 1);
    EXPECT_TRUE(Tray::Instance().Weapons().empty());
}

// Both frame times must give the same results, so waits and flights have to follow elapsed time.
INSTANTIATE_TEST_SUITE_P(FrameTimes, Delivery, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
