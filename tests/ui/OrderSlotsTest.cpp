/*
 * Drives the five order slots of a running game and checks what they show, store and pay. Orders
 * go into the save as text before the start, because the game reads them while it launches;
 * deliveries then come through the slot's FreshNum, or a floor upgrade comes over the message bus.
 * A completed order frees its slot in the same call, while its coins and experience arrive over
 * the following frames and are kept in the save as owed until then. The timed tests therefore
 * advance the game by frames and look at the save between them.
 */
#include "ui/AddOrderProxy.h"

#include "core/NumberText.h"
#include "core/Send.h"
#include "engine/Animator.h"
#include "factory/CurrencyMgr.h"
#include "model/OrderBook.h"
#include "model/OwedPayout.h"
#include "model/PlayerProgress.h"
#include "refdata/RefOrder.h"
#include "ui/GetWindow.h"
#include "ui/OrderFixture.h"

#include <string>
#include <vector>

namespace {

/// What the slots sent on the bus.
struct SlotProbe {
    // Effect names and whole payloads are kept in the order they were sent, so a test can compare
    // the full list and also notice a message sent twice.
    std::vector<std::string> effects;
    std::vector<Payload> finishChecks;
    void PlayFX(const Payload& objs)
    {
        // An ASSERT only leaves this handler, not the test, but that is enough to keep the access
        // to objs[0] within bounds.
        ASSERT_GT(objs.size(), 0u);
        effects.push_back(std::get<std::string>(objs[0]));
    }
    void FinishCheck(const Payload& objs) { finishChecks.push_back(objs); }
    void Listen()
    {
        // The bus gets callbacks bound to this object's address, so a probe must stay where it is
        // between Listen and its destruction.
        Send::RegisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &SlotProbe::PlayFX));
        Send::RegisterMsg(SendType::FinishCheck, BroadcastCallBack::Bind(this, &SlotProbe::FinishCheck));
    }
    ~SlotProbe()
    {
        // The callbacks are built from the same object and methods as in Listen. Without this the
        // bus would still hold a pointer to a probe that has left its scope.
        Send::UnregisterMsg(SendType::PlayFX, BroadcastCallBack::Bind(this, &SlotProbe::PlayFX));
        Send::UnregisterMsg(SendType::FinishCheck, BroadcastCallBack::Bind(this, &SlotProbe::FinishCheck));
    }
};

// The default save has player level 25, the level at which the last of the five slots opens, so a
// test can put orders in any slot unless it picks a lower level.
class OrderSlots : public OrderFixture {
protected:
    /// Starts with the given slot orders stored ("OrderId_" + index).
    void StartWithOrders(const std::vector<std::pair<int, std::string>>& orders, Save save = {.level = 25})
    {
        // Only the order text is written here. A delivered count ("OrderId_" + index + "GetNum")
        // has to be stored by the test itself before this call.
        for (const auto& [index, text] : orders) {
            LocalSave::SetString("OrderId_" + std::to_string(index), text);
        }
        StartGame(save);
    }
    // Reads the child's own active flag and expects the path to exist under the slot; there is no
    // null check here.
    static bool Shown(int index, const std::string& child) { return SlotChild(index, child)->ActiveSelf(); }
    /// A new run on the save as it stands (a kill: nothing of the run's end is done).
    void RestartOnTheSave()
    {
        // The entries and the level are copied first because ResetGame replaces both the store and
        // the singletons they come from.
        const std::vector<engine::PreferenceEntry> save = Eng().Preferences().List();
        const int level = PlayerProgress::Instance().Level();
        ResetGame();
        for (const engine::PreferenceEntry& entry : save) {
            Eng().Preferences().Set(entry.key, entry.value);
        }
        // StartGame writes its four keys over the copied entries. The level is passed on for that
        // reason; sword floor, tutorial and GETMOST go back to the Save defaults (1, false,
        // false), whatever the ended run had stored.
        StartGame({.level = level});
    }
};

// The parameter is the frame time in seconds, for tests whose results must not depend on the frame
// rate.
class OrderSlotsTimed : public OrderSlots, public ::testing::WithParamInterface<float> {};

TEST_F(OrderSlots, SlotsOpenAtLevelsZeroThreeEightFifteenAndTwentyFive)
{
    struct Case {
        int level;
        int open;
    };
    // Each opening level is tried together with the level just below it. Level 14, for example,
    // has reached 0, 3 and 8 but not 15, so slots 0 to 2 are open.
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {7, 2}, {8, 3}, {14, 3}, {15, 4}, {24, 4}, {25, 5}, {40, 5}};
    for (const Case& c : cases) {
        RestartGame({.level = c.level});
        ASSERT_EQ(OrderBook::Instance().Slots().size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const bool open = i < c.open;
            EXPECT_EQ(Shown(i, "btnAdd"), open) << "level " << c.level << " slot " << i;
            EXPECT_EQ(Shown(i, "btnLock"), !open) << "level " << c.level << " slot " << i;
            EXPECT_EQ(TextOf(SlotChild(i, "btnLock/Text")), "LV" + std::to_string(OrderBook::unlockLevel[i]));
            // Being open shows only in the buttons: a slot without an order still has the state
            // Lock after its level is reached. Code that needs to know whether a slot is open
            // can't take it from addOrderState.
            EXPECT_EQ(Slot(i).addOrderState, AddOrderState::Lock) << "opening a slot does not change its state";
        }
    }
}

TEST_P(OrderSlotsTimed, EachLevelUpOpensTheSlotsItReaches)
{
    StartGame({.level = 2});
    EXPECT_FALSE(Shown(1, "btnAdd"));
    // 109 to reach level 3, then 139 and 169 to level 5; 500 more passes level 8 (199 + 229 + 259 in all).
    Send::SendMsg(SendType::AddEXP, {110.0f});
    // The experience is not credited within SendMsg but over the next frames, so the level is read
    // only after some time has run.
    RunSeconds(0.5f, GetParam());
    EXPECT_EQ(PlayerProgress::Instance().Level(), 3);
    EXPECT_TRUE(Shown(1, "btnAdd"));
    EXPECT_FALSE(Shown(2, "btnAdd"));
    Send::SendMsg(SendType::AddEXP, {1200.0f});
    RunSeconds(1.0f, GetParam());
    EXPECT_GE(PlayerProgress::Instance().Level(), 8);
    EXPECT_TRUE(Shown(2, "btnAdd"));
    // Slot 3 opens at level 15, so this bounds the level from above, while the check for level 8
    // bounds it from below.
    EXPECT_FALSE(Shown(3, "btnAdd"));
}

TEST_F(OrderSlots, TipsSayInUseForAnOrderAndNotUnlockedForALockOrNoFloor)
{
    struct Case {
        const char* what;
        int swordFloor;
        int slot;
        const char* control;  // tapped; empty: the add action of a slot holding an order
        std::string tip;
    };
    // Every case has an order in slot 1 and player level 3, which opens slots 0 and 1. Slot 0 is
    // thus open and free but has no floor to supply it, and slot 4 is locked until level 25.
    const Case cases[] = {
        {"no floor built", 0, 0, "btnAdd", "Not Unlocked"},
        {"locked slot", 1, 4, "btnLock", "Not Unlocked"},
        {"slot with an order", 1, 1, "", "In Use"},
    };
    for (const Case& c : cases) {
        ResetGame();
        StartWithOrders({{1, "101,3,16,114"}}, {.level = 3, .swordFloor = c.swordFloor});
        if (std::string(c.control).empty()) {
            // A slot holding an order hides its add button, so the action is called directly
            // instead of through a tap.
            SlotView(c.slot).OnAddClick();
        } else {
            Click(SlotChild(c.slot, c.control));
        }
        Run(1);
        EXPECT_TRUE(MsgTipWindow::Instance()->hasOpen) << c.what;
        EXPECT_EQ(TipText(), c.tip) << c.what;
        EXPECT_FALSE(OrderWindow::Instance()->hasOpen) << c.what;
        EXPECT_TRUE(Main().IsOnBattle()) << c.what;
    }
}

TEST_F(OrderSlots, AStoredOrderIsRestoredWithItsDeliveredCount)
{
    // The count is stored before the start, since the slot takes it up while its order is
    // restored.
    LocalSave::SetInt("OrderId_2GetNum", 2);
    StartWithOrders({{2, "101,3,16,114"}});
    AddOrderProxy& slot = SlotView(2);
    EXPECT_EQ(slot.Data().addOrderState, AddOrderState::InUse);
    // The stored text reads as order id, quantity, experience, coins: "101,3,16,114" is order 101
    // for 3 pieces, paying 16 experience and 114 coins. The floor type is not in the text and
    // comes from the row of the order table.
    EXPECT_EQ(slot.Data().needType, FloorType::Sword);
    EXPECT_EQ(slot.Data().refOrder, RefOrder::cacheMap.Find(101));
    EXPECT_EQ(slot.Data().needNum, 3);
    EXPECT_EQ(slot.Data().getEXP, 16);
    EXPECT_EQ(slot.Data().getCoin, 114);
    EXPECT_EQ(slot.Data().getNum, 2);
    EXPECT_EQ(slot.Data().WeaponNum, 2) << "delivered weapons count as sent";
    EXPECT_EQ(TextOf(SlotChild(2, "imgNum/txtNum")), "2/3");
    EXPECT_TRUE(Shown(2, "imgOrder"));
    EXPECT_TRUE(Shown(2, "imgNum"));
    EXPECT_FALSE(Shown(2, "btnAdd"));
    EXPECT_EQ(SlotChild(2, "imgOrder")->GetComponent<engine::Image>()->SpritePath(), "Atlas/UI/order/Sword-2");
    EXPECT_TRUE(BattleWindow::OrderCheckOpen(FloorType::Sword));
    EXPECT_FALSE(BattleWindow::OrderCheckOpen(FloorType::Axe));
}

TEST_F(OrderSlots, AStoredTextThatIsNoOrderLeavesTheSlotFreeAndStaysStored)
{
    // In turn: no number, a field too few, a field too many, a letter for the quantity, an id the
    // table lacks, quantity zero, a negative quantity, an empty id, and the wrong separator.
    const char* texts[] = {"abc", "101,3,16", "101,3,16,114,5", "101,x,16,114", "999,3,16,114", "101,0,16,114",
                           "101,-2,16,114", ",3,16,114", "101;3;16;114"};
    for (const char* text : texts) {
        ResetGame();
        StartWithOrders({{0, text}});
        // Compared with InUse only, because a slot that never held an order may still be in the
        // state Lock.
        EXPECT_NE(Slot(0).addOrderState, AddOrderState::InUse) << text;
        EXPECT_EQ(Slot(0).needType, FloorType::empty) << text;
        EXPECT_TRUE(Shown(0, "btnAdd")) << text;
        EXPECT_TRUE(m_log.Contains(std::string("OrderId_0 = \"") + text +
                                   "\" is not an order of the table; the slot stays free"))
            << text;
        EXPECT_EQ(LocalSave::GetString("OrderId_0", ""), text);
        EXPECT_FALSE(BattleWindow::OrderCheckOpen(FloorType::Sword)) << text;
    }
}

TEST_F(OrderSlots, AStoredCountAtOrAboveTheQuantityIsHeldBelowIt)
{
    LocalSave::SetInt("OrderId_0GetNum", 7);
    StartWithOrders({{0, "101,3,16,114"}});
    // The count is cut to the quantity less one, 3 - 1 = 2, and written back. A restored order
    // thus always lacks at least one piece, and completion happens through a delivery rather than
    // during the start.
    EXPECT_EQ(Slot(0).getNum, 2);
    EXPECT_EQ(LocalSave::GetInt("OrderId_0GetNum", -1), 2);
    EXPECT_TRUE(m_log.Contains("OrderId_0GetNum = 7 does not fit an order of 3; counted as 2"));
    SlotView(0).FreshNum(1);
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse) << "the next delivery completes it";
}

TEST_P(OrderSlotsTimed, AFullCounterPaysCoinsAndExperienceAndFreesTheSlot)
{
    const float dt = GetParam();
    StartWithOrders({{0, "101,3,16,114"}}, {.level = 1});
    // Switched on after the opening: a tutorial game reopened with an order gets free swords.
    FactoryViewMgr::Instance().SetIsOnTeach(true);
    SlotProbe probe;
    probe.Listen();
    // A balance other than zero shows that the reward is added to it: 10 + 114 = 124.
    CurrencyMgr::Instance().SetCoin(10.0);
    AddOrderProxy& slot = SlotView(0);
    slot.FreshNum(1);
    slot.FreshNum(1);
    EXPECT_EQ(TextOf(SlotChild(0, "imgNum/txtNum")), "2/3");
    EXPECT_EQ(SlotChild(0, "imgNum")->GetComponent<engine::Animator>()->CurrentState(), "NumAdd");
    EXPECT_EQ(LocalSave::GetInt("OrderId_0GetNum", -1), 2);
    slot.FreshNum(1);

    // All of this holds right after the third FreshNum, with no frame run: the slot's data and its
    // stored text are cleared at once, and only the payment and the slot's picture lag behind.
    EXPECT_TRUE(GetWindow::Instance()->hasOpen);
    EXPECT_EQ(GetWindow::Instance()->Coin, 114);
    EXPECT_EQ(GetWindow::Instance()->EXP, 16);
    EXPECT_EQ(slot.Data().addOrderState, AddOrderState::CanUse);
    EXPECT_EQ(slot.Data().needType, FloorType::empty);
    EXPECT_EQ(slot.Data().getNum, 0);
    EXPECT_EQ(slot.Data().WeaponNum, 0);
    EXPECT_EQ(LocalSave::GetString("OrderId_0", "<none>"), "");
    EXPECT_EQ(LocalSave::GetInt("OrderId_0GetNum", -1), 0);
    EXPECT_FALSE(FactoryViewMgr::Instance().isOnTeach()) << "the first order ends the tutorial";
    // The inner parentheses keep the comma of the payload from splitting the macro's arguments.
    EXPECT_EQ(probe.finishChecks, std::vector<Payload>{(Payload{FloorType::Sword, 2})});
    EXPECT_EQ(probe.effects, std::vector<std::string>{"EXP"});
    EXPECT_FALSE(BattleWindow::OrderCheckOpen(FloorType::Sword));

    // The two runs stop on either side of the 0.5 s delay, at 0.45 s and 0.55 s. Until the coins
    // arrive the freed slot goes on showing its old order; then the add button replaces it.
    RunSeconds(0.45f, dt);
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 10.0) << "coins come 0.5 s later";
    EXPECT_TRUE(Shown(0, "imgOrder"));
    RunSeconds(0.1f, dt);
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 124.0);
    EXPECT_EQ(probe.effects, (std::vector<std::string>{"EXP", "Coin"}));
    EXPECT_FALSE(Shown(0, "imgOrder"));
    EXPECT_FALSE(Shown(0, "imgNum"));
    EXPECT_TRUE(Shown(0, "btnAdd"));
    RunSeconds(0.5f, dt);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 16.0f);

    // A weapon can reach the slot after its order is complete. Counting it would leave a free slot
    // with a delivered piece and could pay again.
    slot.FreshNum(1);
    EXPECT_EQ(slot.Data().getNum, 0) << "a late arrival for a free slot is not counted";
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 124.0);
}

TEST_P(OrderSlotsTimed, EveryFrameOfThePayoutSavesTheRewardPaidOrOwed)
{
    const float dt = GetParam();
    StartWithOrders({{0, "101,3,16,114"}}, {.level = 1});
    CurrencyMgr::Instance().SetCoin(10.0);
    SlotView(0).FreshNum(3);
    // The order text is already gone, so a restart can't complete the order again; from here on
    // the reward exists only as paid and owed amounts.
    ASSERT_EQ(LocalSave::GetString("OrderId_0", "<none>"), "");
    // Whenever the run stops, the save holds the whole reward: paid, or owed.
    for (float time = 0.0f; time < 1.0f; time += dt) {
        // The first pass runs before any frame and finds 10 coins paid and 114 owed. A step that
        // lowered one amount and raised the other a frame later would break the sum of 124.
        const double coins = std::stod(LocalSave::GetString(CurrencyMgr::COIN, "0"));
        const double owedCoins = std::stod(LocalSave::GetString(OwedPayout::COIN, "0"));
        EXPECT_EQ(coins + owedCoins, 124.0) << "at " << time << " s";
        const float exp = LocalSave::GetFloat(PlayerProgress::EXP, 0.0f) + LocalSave::GetFloat(OwedPayout::EXP, 0.0f);
        // Experience is paid in float steps, so its sum gets a small tolerance, while the whole
        // coin amounts are compared exactly.
        EXPECT_NEAR(exp, 16.0f, 1e-4f) << "at " << time << " s";
        Run(1, dt);
    }
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 124.0);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 16.0f);
    EXPECT_FALSE(OwedPayout::Instance().Owes());
}

TEST_P(OrderSlotsTimed, WhatARunEndedMidPayoutOwedIsPaidAndShownAtTheNextStart)
{
    const float dt = GetParam();
    StartWithOrders({{0, "101,3,16,114"}}, {.level = 1});
    CurrencyMgr::Instance().SetCoin(10.0);
    SlotView(0).FreshNum(3);
    // 0.1 s is short of the 0.5 s coin delay, so all 114 coins are still owed, while 16 - 9.6 =
    // 6.4 experience has been paid.
    RunSeconds(0.1f, dt);
    // 0.1 s of the bar's steps paid part of the experience before the kill.
    const float owedExp = LocalSave::GetFloat(OwedPayout::EXP, 0.0f);
    EXPECT_NEAR(owedExp, 9.6f, 1e-4f);
    RestartOnTheSave(); // the run is killed here    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 124.0) << "the coins at once";
    EXPECT_TRUE(MsgTipWindow::Instance()->hasOpen);
    EXPECT_EQ(TipText(), "Order paid: +114 coins, +9.6 EXP");
    EXPECT_TRUE(m_log.Contains("Paying what the last run's completed orders owed: 114 coins, " +
                               NumberText::FormatFloat(owedExp) + " experience"));
    RunSeconds(0.5f, dt);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 16.0f) << "the experience as the bar fills";
    EXPECT_FALSE(OwedPayout::Instance().Owes());

    // The debt was settled in the previous run, so another start on its save must leave both
    // balances as they are.
    RestartOnTheSave();
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 124.0) << "nothing is paid twice";
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 16.0f);
}

TEST_F(OrderSlots, ADeliveryNeverCountsPastTheQuantityAndALargeOrderClearsGetMost)
{
    StartWithOrders({{0, "101,12,16,456"}}, {.level = 4, .getMost = true});
    EXPECT_TRUE(OrderWindow::Instance()->isGetMost());
    SlotView(0).FreshNum(11);
    // One piece is missing and five arrive: the counter stops at 12, and the reward stays the
    // stored 456 coins instead of growing with the surplus.
    SlotView(0).FreshNum(5);
    EXPECT_EQ(Slot(0).addOrderState, AddOrderState::CanUse);
    EXPECT_EQ(GetWindow::Instance()->Coin, 456);
    EXPECT_FALSE(OrderWindow::Instance()->isGetMost());
    // The default is true, so this passes only if false was really stored; a missing key would
    // fail.
    EXPECT_FALSE(LocalSave::GetBool(OrderBook::GETMOST, true));
    EXPECT_EQ(Slot(0).getNum, 0);
}

TEST_P(OrderSlotsTimed, AFloorUpgradeCompletesTheOrdersItsOwnWeaponsNowFill)
{
    struct Case {
        // The message may carry the floor as a BuildType or as a FloorType, and both have to
        // select the same orders.
        PayloadValue type;
        int floorLevel;
        std::vector<bool> completed;  // slots 0 to 4
    };
    // Slots: sword level 2, sword level 2, sword level 3, axe level 2, sword level 5.
    const Case cases[] = {
        {BuildType::Sword, 5, {true, true, false, false, false}},
        {FloorType::Sword, 5, {true, true, false, false, false}},
        {BuildType::Sword, 4, {false, false, false, false, false}},
        {BuildType::Sword, 10, {false, false, true, false, false}},
        {BuildType::Axe, 5, {false, false, false, true, false}},
        {BuildType::Sword, 20, {false, false, false, false, false}},  // level 20 completes nothing
    };
    for (const Case& c : cases) {
        ResetGame();
        StartWithOrders({{0, "101,3,16,114"}, {1, "102,5,26,150"}, {2, "110,5,35,450"}, {3, "200,5,22,180"},
                         {4, "130,5,80,3285"}});
        CurrencyMgr::Instance().SetCoin(0.0);
        Send::SendMsg(SendType::FloorUpgradeCheck, {c.type, c.floorLevel});
        int coins = 0;
        // No frame runs between the message and these checks, so the slots must be freed within
        // SendMsg.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Slot(i).addOrderState == AddOrderState::CanUse, c.completed[i]) << c.floorLevel << " slot " << i;
            EXPECT_EQ(LocalSave::GetString("OrderId_" + std::to_string(i), "").empty(), c.completed[i]);
            // getCoin is read after the completion, so the sum relies on a freed slot keeping that
            // value. For the first case it is 114 + 150 = 264.
            coins += c.completed[i] ? Slot(i).getCoin : 0;
        }
        EXPECT_FALSE(GetWindow::Instance()->hasOpen) << "no reward window for an instant completion";
        RunSeconds(0.6f, GetParam());
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), coins) << c.floorLevel;
    }
}

// Runs every timed test twice, at 60 and at 30 frames per second.
INSTANTIATE_TEST_SUITE_P(FrameTimes, OrderSlotsTimed, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
