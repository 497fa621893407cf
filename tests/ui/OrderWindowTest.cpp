/*
 * Opens the order board from a slot's add button and checks which orders it deals, in what
 * quantities and for what pay, and what accepting or closing does. The sword floor's level decides
 * the candidate orders; the player level, the tutorial and an outstanding large order decide the
 * quantity. The three cards are dealt anew from the candidates at each opening, so the tests
 * compare against what a card holds or gather many deals. Accepting stores the order first and
 * then fills the slot for which the board was opened.
 */
#include "ui/OrderWindow.h"

#include "core/Send.h"
#include "model/OrderBook.h"
#include "refdata/RefOrder.h"
#include "ui/OrderFixture.h"
#include "ui/OrderProxy.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Helpers that read the board and its cards. The cards are made on the first opening, so OpenBoard
// has to come before the first use of Card or CardShown.
class OrderBoard : public OrderFixture {
protected:
    static bool BoardOpen() { return OrderWindow::Instance()->hasOpen; }
    void CloseBoard()
    {
        Click(OrderWindow::Instance()->gameObject().Find("Root/background/btnClose"));
        // Lets the closing animation end, so that the board counts as closed and the next
        // OpenBoard starts from the main screen.
        RunSeconds(0.5f);
    }
    static std::vector<int> CandidateIds()
    {
        std::vector<int> ids;
        for (const RefOrder* order : OrderWindow::Instance()->OrderList()) {
            ids.push_back(order->orderID);
        }
        // Sorted so that a test can compare the ids without depending on the order of the
        // candidate list.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool CardShown(int k) { return Card(k).itemGO->ActiveSelf(); }
    static engine::GameObject* EmptyLine() { return OrderWindow::Instance()->gameObject().Find("Root/background/txtEmpty"); }
    /// Quantities of every shown card over `openings` deals for slot 0.
    std::vector<int> DealtQuantities(int openings)
    {
        std::vector<int> quantities;
        for (int i = 0; i < openings; ++i) {
            OpenBoard(0);
            for (int k = 0; k < 3; ++k) {
                // A hidden card has no order of the current deal, so its quantity is left out.
                // With three candidates or more, each opening adds three values.
                if (CardShown(k)) {
                    quantities.push_back(Card(k).needNum);
                }
            }
            CloseBoard();
        }
        return quantities;
    }
};

TEST_F(OrderBoard, DealsTheFloorsOrdersOneOrTwoMergesBeyondItsWeaponsAndLevelFiveAtTwenty)
{
    struct Case {
        int floorLevel;
        std::vector<int> ids;
    };
    // The pairs 1 and 4, and 19 and 20, lie at the ends of a range with the same deal, and 5 is
    // the first level of the next one. From 19 on, the two weapon levels shrink to one, leaving
    // just three candidates for the three cards.
    const Case cases[] = {
        {1, {100, 101, 102, 110, 111, 112}},  // forges tray level 0: orders of level 2 and 3
        {4, {100, 101, 102, 110, 111, 112}},
        {5, {110, 111, 112, 120, 121, 122}},  // tray level 1: orders of level 3 and 4
        {19, {130, 131, 132}},                // tray level 3: level 5 (a level 6 does not exist)
        {20, {130, 131, 132}},
    };
    for (const Case& c : cases) {
        RestartGame({.level = 5, .swordFloor = c.floorLevel});
        OpenBoard(0);
        ASSERT_TRUE(BoardOpen()) << c.floorLevel;
        EXPECT_EQ(CandidateIds(), c.ids) << "floor level " << c.floorLevel;
        std::set<int> shown;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(CardShown(k));
            shown.insert(Card(k).refOrder->orderID);
            // A card carries the index of the slot whose add button was tapped; accepting writes
            // to that slot.
            EXPECT_EQ(Card(k).addOrderIndex, 0);
        }
        EXPECT_EQ(shown.size(), 3u) << "the cards show distinct orders";
        EXPECT_FALSE(EmptyLine()->ActiveSelf());
        EXPECT_FALSE(Main().IsOnBattle()) << "the main screen gives up its input while the board is open";
    }
}

TEST_F(OrderBoard, CardsWithoutACandidateAreHiddenAndNoCandidateShowsOneLine)
{
    StartGame({.level = 5, .swordFloor = 19});
    // Only order 130 is left at level 5.
    for (int id : {131, 132}) {
        // The row is copied, changed and assigned back under its id. At floor level 19 the board
        // deals only orders of level 5, so lowering a row to level 4 takes it out of the
        // candidates.
        RefOrder changed = *RefOrder::cacheMap.Find(id);
        changed.level = 4;
        RefOrder::cacheMap.Assign(id, changed);
    }
    OpenBoard(0);
    EXPECT_EQ(CandidateIds(), std::vector<int>{130});
    EXPECT_TRUE(CardShown(0));
    EXPECT_EQ(Card(0).refOrder->orderID, 130);
    EXPECT_FALSE(CardShown(1));
    EXPECT_FALSE(CardShown(2));
    EXPECT_FALSE(EmptyLine()->ActiveSelf());
    // The board must be closed before the next change, because the candidates are chosen when it
    // opens.
    CloseBoard();

    for (int id : {130}) {
        RefOrder changed = *RefOrder::cacheMap.Find(id);
        changed.level = 4;
        RefOrder::cacheMap.Assign(id, changed);
    }
    OpenBoard(0);
    EXPECT_TRUE(CandidateIds().empty());
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(CardShown(k)) << k;
    }
    EXPECT_TRUE(EmptyLine()->ActiveSelf());
    EXPECT_EQ(TextOf(EmptyLine()), "No buyer wants anything yet.");
}

TEST_F(OrderBoard, QuantitiesFollowThePlayerLevelAndAnOutstandingLargeOrder)
{
    struct Case {
        int level;
        bool getMost;
        int min;
        int max;
    };
    // Player level 4 is where large quantities start. The third case differs from the second only
    // in getMost, which brings the range back to 5 to 9.
    const Case cases[] = {
        {3, false, 5, 9},
        {4, false, 11, 29},
        {4, true, 5, 9},
        {12, false, 11, 29},
    };
    for (const Case& c : cases) {
        RestartGame({.level = c.level, .swordFloor = 1, .getMost = c.getMost});
        const std::vector<int> quantities = DealtQuantities(20);
        // 20 openings of 3 cards. The assertion also keeps min_element and max_element below from
        // being dereferenced on an empty list.
        ASSERT_EQ(quantities.size(), 60u);
        // Both ends of the range must turn up among the 60 cards. For 11 to 29 that is 19 possible
        // values, so fewer openings or different draws can miss an end although the range is
        // unchanged.
        EXPECT_EQ(*std::min_element(quantities.begin(), quantities.end()), c.min) << c.level << " " << c.getMost;
        EXPECT_EQ(*std::max_element(quantities.begin(), quantities.end()), c.max) << c.level << " " << c.getMost;
    }
}

TEST_F(OrderBoard, TheTutorialDealsOrderOneHundredForOnePieceOnEveryCard)
{
    // Level 4 would otherwise deal 11 to 29 pieces, which shows that the tutorial overrides the
    // level. It also drops the rule that the cards show distinct orders.
    StartGame({.level = 4, .swordFloor = 1, .teach = true});
    OpenBoard(0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(CardShown(k));
        EXPECT_EQ(Card(k).refOrder->orderID, OrderWindow::TEACH_ORDER_ID);
        EXPECT_EQ(Card(k).needNum, 1);
        EXPECT_EQ(Card(k).getCoin, 33);
        EXPECT_EQ(Card(k).getEXP, 20);
    }
}

TEST_F(OrderBoard, CardShowsTheOrderAndPaysItsShareOfTheRowInSinglePrecision)
{
    StartGame({.level = 1, .swordFloor = 1});
    OpenBoard(0);
    // Which order lands on card 0 depends on the deal, so the expected texts are built from the
    // card's own order.
    const OrderProxy& card = Card(0);
    const RefOrder& order = *card.refOrder;
    const std::string type = ToString(order.needType);
    EXPECT_EQ(TextOf(card.itemGO->Find("txtTitle")), "Purchase:" + type);
    EXPECT_EQ(TextOf(card.itemGO->Find("txtContent")),
              "LV" + std::to_string(order.level) + " " + type + " x" + std::to_string(card.needNum));
    EXPECT_EQ(TextOf(card.itemGO->Find("number/txtNum")), std::to_string(card.needNum));
    // The experience is that of the row, whatever the quantity; only the coins are scaled to the
    // number of pieces.
    EXPECT_EQ(TextOf(card.itemGO->Find("Reward/txtEXP")), std::to_string(order.GetEXP));
    EXPECT_EQ(TextOf(card.itemGO->Find("Reward/txtCoin")), std::to_string(card.getCoin));
    EXPECT_EQ(card.itemGO->Find("imgWeapon")->GetComponent<engine::Image>()->SpritePath(),
              "Atlas/UI/order/" + type + "-" + std::to_string(order.level));
    const std::string buyer = card.itemGO->Find("buyers")->GetComponent<engine::Image>()->SpritePath();
    // The buyer's picture is not fixed by the order, so only the start of its path is checked:
    // rfind with position 0 finds the prefix at the front or not at all.
    EXPECT_EQ(buyer.rfind("Atlas/UI/buyers/", 0), 0u) << buyer;

    struct Case {
        int num;
        int rowNum;
        int rowCoin;
        int coins;
    };
    // The pay is quantity / row quantity * row coins, cut to a whole number. In float, 7 / 10 is
    // slightly below 0.7, but the product with 500 rounds to exactly 350; in double it stays at
    // 349.99999 and is cut to 349. A row quantity of 0 must be caught before the division.
    const Case cases[] = {
        {7, 10, 500, 350},  // 349 if the quotient were widened to double
        {12, 10, 500, 600},
        {10, 10, 500, 500},
        {3, 10, 380, 114},
        {1, 1, 33, 33},
        {5, 0, 500, 0},  // a row without a quantity pays nothing
    };
    for (const Case& c : cases) {
        RefOrder row;
        row.needNum = c.rowNum;
        row.GetCoin = c.rowCoin;
        EXPECT_EQ(OrderProxy::CoinReward(c.num, row), c.coins) << c.num << " of " << c.rowNum << " for " << c.rowCoin;
    }
}

TEST_F(OrderBoard, AcceptingStoresTheOrderFillsTheSlotAndClosesOnce)
{
    StartGame({.level = 4, .swordFloor = 1});
    std::vector<std::string> storedWhenGiven;
    std::vector<int> acceptedSlots;
    OrderBook& book = OrderBook::Instance();
    // The handler reads the store at the moment the signal fires, which is how the test sees that
    // the text was written before orderGiven.
    const auto given = book.orderGiven.Connect(
        [&storedWhenGiven](int) { storedWhenGiven.push_back(LocalSave::GetString("OrderId_1", "<none>")); });
    const auto accepted = book.orderAccepted.Connect([&acceptedSlots](int slot) { acceptedSlots.push_back(slot); });
    OpenBoard(1);
    const OrderProxy& card = Card(2);
    // Taken before the tap, in the stored field order: id, quantity, experience, coins.
    const std::string value = std::to_string(card.refOrder->orderID) + "," + std::to_string(card.needNum) + "," +
                              std::to_string(card.getEXP) + "," + std::to_string(card.getCoin);
    engine::GameObject* accept = card.itemGO->Find("btnAccept");
    Click(accept);
    Click(accept);  // a second tap while the board closes
    RunSeconds(0.5f);
    // Both handlers refer to local vectors, so they have to be disconnected before the test
    // returns.
    book.orderGiven.Disconnect(given);
    book.orderAccepted.Disconnect(accepted);

    // One entry for two taps: the second one must neither store nor announce the order again.
    EXPECT_EQ(storedWhenGiven, std::vector<std::string>{value}) << "stored before the slot is filled, once";
    EXPECT_EQ(acceptedSlots, std::vector<int>{1});
    EXPECT_EQ(Slot(1).refOrder, card.refOrder);
    EXPECT_FALSE(BoardOpen());
    EXPECT_TRUE(Main().IsOnBattle());
    EXPECT_EQ(Slot(1).addOrderState, AddOrderState::InUse);
    EXPECT_EQ(Slot(1).needType, FloorType::Sword);
    EXPECT_EQ(Slot(1).needNum, card.needNum);
    EXPECT_EQ(TextOf(SlotChild(1, "imgNum/txtNum")), "0/" + std::to_string(card.needNum));
    // Level 4 deals at least 11 pieces, so the order counts as large and sets getMost, both in the
    // window and in the save.
    EXPECT_GT(card.needNum, OrderBook::MOST_NUM);
    EXPECT_TRUE(OrderWindow::Instance()->isGetMost());
    EXPECT_TRUE(LocalSave::GetBool(OrderBook::GETMOST, false));
    EXPECT_FALSE(LocalSave::HasKey("OrderId_0")) << "only the board's slot is written";

    // These deals are for slot 0 while the large order sits in slot 1, so the limit holds for the
    // whole board and not per slot.
    const std::vector<int> quantities = DealtQuantities(5);
    EXPECT_LE(*std::max_element(quantities.begin(), quantities.end()), 9) << "one large order at a time";
}

TEST_F(OrderBoard, ClosingWithoutAcceptingStoresNothing)
{
    StartGame({.level = 4, .swordFloor = 1});
    OpenBoard(0);
    CloseBoard();
    EXPECT_FALSE(BoardOpen());
    EXPECT_TRUE(Main().IsOnBattle());
    EXPECT_FALSE(LocalSave::HasKey("OrderId_0"));
    // StartGame stored false here; with true as the default, the check also fails if the key were
    // removed.
    EXPECT_FALSE(LocalSave::GetBool(OrderBook::GETMOST, true));
    EXPECT_NE(Slot(0).addOrderState, AddOrderState::InUse);
    EXPECT_TRUE(SlotChild(0, "btnAdd")->ActiveSelf());
}

} // namespace
