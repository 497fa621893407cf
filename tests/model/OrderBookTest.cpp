// The order book: slots with their stored orders and counts, accepting, delivering and
// completing, and the large-order flag.

#include "core/LocalSave.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "refdata/RefOrder.h"
#include "support/GameTest.h"

#include <string>
#include <vector>

namespace {

/// A book of two slots over a two-order table: 101 (level-2 swords), 201 (level-3 axes).
class Book : public GameTest {
protected:
    Book()
    {
        AddOrder(101, FloorType::Sword, 2);
        AddOrder(201, FloorType::Axe, 3);
    }
    // Orders go into the shared table, from which the book takes an order's weapon type and level.
    // An id that is not in it cannot be restored.
    static void AddOrder(int id, FloorType type, int level)
    {
        RefOrder order;
        order.orderID = id;
        order.needType = type;
        order.level = level;
        RefOrder::cacheMap.Insert(id, order);
    }
    // Adds each slot and then restores it from the save. A test that wants a stored order must
    // write it before calling this.
    OrderBook& Open(int slots = 2)
    {
        OrderBook& book = OrderBook::Instance();
        for (int i = 0; i < slots; ++i) {
            book.AddSlot(i);
            book.RestoreStored(i);
        }
        return book;
    }
};

} // namespace

TEST_F(Book, ASlotOpensAtItsLevelAndOneBeyondTheRowNever)
{
    struct Case {
        int slot;
        int level;
        bool open;
    };
    // The pairs sit on both sides of a threshold: slot 1 opens at level 3 and not at 2, slot 4 at
    // 25 and not at 24. Slot 5 and slot -1 lie outside the row, so no level helps them.
    const Case cases[] = {{0, 1, true}, {1, 2, false}, {1, 3, true}, {4, 24, false}, {4, 25, true},
                          {5, 1000, false}, {-1, 10, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(OrderBook::IsUnlocked(c.slot, c.level), c.open) << "slot " << c.slot << " at level " << c.level;
    }
}

TEST_F(Book, ASlotIsFoundByItsIndexWhateverOrderTheSlotsWereAddedIn)
{
    OrderBook& book = OrderBook::Instance();
    // The order 2, 0, 4 has gaps and is unsorted, so a lookup by position would hand back the
    // wrong slot: position 0 holds index 2.
    for (int index : {2, 0, 4}) {
        book.AddSlot(index);
    }
    for (int index : {0, 2, 4}) {
        ASSERT_NE(book.Slot(index), nullptr) << "slot " << index;
        EXPECT_EQ(book.Slot(index)->index, index);
    }
    for (int index : {-1, 1, 3, 5}) {
        EXPECT_EQ(book.Slot(index), nullptr) << "slot " << index;
    }
    // Adding an index again returns the existing slot at the same address instead of making a
    // second one.
    EXPECT_EQ(&book.AddSlot(2), book.Slot(2)) << "added once";
}

TEST_F(Book, AcceptingStoresGivesAndAnnouncesTheOrder)
{
    OrderBook& book = Open();
    std::vector<std::string> heard;
    // The handlers note both signals in one list, so the final check covers their order as well:
    // "given" comes before "accepted".
    book.orderGiven.Connect([&heard](int slot) { heard.push_back("given " + std::to_string(slot)); });
    book.orderAccepted.Connect([&heard](int slot) { heard.push_back("accepted " + std::to_string(slot)); });

    // The value holds order id, quantity, experience and coins, in that order. The weapon type is
    // not part of it and comes from the table entry for 201.
    ASSERT_TRUE(book.Accept(1, OrderValue{201, 12, 30, 900}));

    EXPECT_EQ(LocalSave::GetString("OrderId_1", ""), "201,12,30,900");
    const OrderSlot& slot = *book.Slot(1);
    EXPECT_EQ(slot.addOrderState, AddOrderState::InUse);
    EXPECT_EQ(slot.needType, FloorType::Axe);
    EXPECT_EQ(slot.needNum, 12);
    EXPECT_EQ(slot.getCoin, 900);
    EXPECT_EQ(slot.getEXP, 30);
    EXPECT_TRUE(book.isGetMost()) << "more than ten pieces";
    EXPECT_TRUE(LocalSave::GetBool(OrderBook::GETMOST, false));
    EXPECT_TRUE(book.Wants(FloorType::Axe));
    EXPECT_FALSE(book.Wants(FloorType::Sword));
    EXPECT_EQ(heard, (std::vector<std::string>{"given 1", "accepted 1"}));
}

TEST_F(Book, AStoredOrderComesBackWithItsCountAndABadOneLeavesTheSlotFree)
{
    LocalSave::SetString("OrderId_0", "101,3,16,114");
    // Five delivered is more than the order's three. The restored count is held at 2, one below
    // the quantity, so the order still needs a delivery, and the corrected count is written back
    // to the save.
    LocalSave::SetInt("OrderId_0GetNum", 5);
    LocalSave::SetString("OrderId_1", "999,3,16,114");
    OrderBook& book = Open();

    const OrderSlot& restored = *book.Slot(0);
    EXPECT_EQ(restored.addOrderState, AddOrderState::InUse);
    EXPECT_EQ(restored.getNum, 2) << "held below the quantity";
    EXPECT_EQ(restored.WeaponNum, 2) << "delivered weapons count as sent";
    EXPECT_EQ(LocalSave::GetInt("OrderId_0GetNum", -1), 2);
    EXPECT_EQ(book.Slot(1)->addOrderState, AddOrderState::Lock);
    EXPECT_EQ(m_log.Count("OrderId_1 = \"999,3,16,114\" is not an order of the table; the slot stays free"), 1);
}

TEST_F(Book, DeliveriesCountUpToTheQuantityAndCompletionPaysAndFreesTheSlot)
{
    OrderBook& book = Open();
    EXPECT_FALSE(book.Deliver(0, 1)) << "a free slot counts nothing";
    book.Accept(0, OrderValue{101, 12, 16, 114});
    // Claim counts weapons on their way in WeaponNum, while Deliver counts arrived ones in getNum.
    // Two claims give WeaponNum 2 with nothing delivered yet.
    book.Claim(0);
    book.Claim(0);
    EXPECT_EQ(book.Slot(0)->WeaponNum, 2);
    EXPECT_TRUE(book.Deliver(0, 5));
    // The order wants 12 and has 5. A delivery of 20 is still accepted, but the count stops at 12,
    // and only the next call is refused.
    EXPECT_TRUE(book.Deliver(0, 20));
    EXPECT_EQ(book.Slot(0)->getNum, 12) << "never past the order";
    EXPECT_FALSE(book.Deliver(0, 1)) << "a filled order takes no more";

    // The reward is returned by value because completing clears the slot at once; type, level,
    // coins and experience can no longer be read from it afterwards.
    const OrderReward reward = book.Complete(0);
    EXPECT_EQ(reward.type, FloorType::Sword);
    EXPECT_EQ(reward.level, 2);
    EXPECT_EQ(reward.coin, 114);
    EXPECT_EQ(reward.exp, 16);
    const OrderSlot& slot = *book.Slot(0);
    // A completed slot ends as CanUse, whereas a slot whose stored order was rejected stays at
    // Lock.
    EXPECT_EQ(slot.addOrderState, AddOrderState::CanUse);
    EXPECT_EQ(slot.needType, FloorType::empty);
    EXPECT_EQ(slot.getNum, 0);
    EXPECT_EQ(slot.WeaponNum, 0);
    EXPECT_EQ(LocalSave::GetString("OrderId_0", "<none>"), "");
    EXPECT_EQ(LocalSave::GetInt("OrderId_0GetNum", -1), 0);
    EXPECT_FALSE(book.isGetMost()) << "the large order is done";
}

TEST_F(Book, AFloorFillsTheOrdersOfTheWeaponLevelItForges)
{
    OrderBook& book = Open();
    book.Accept(0, OrderValue{101, 3, 16, 114});  // level-2 swords: a sword floor at level 5 to 9 forges them
    book.Accept(1, OrderValue{201, 3, 16, 114});
    struct Case {
        FloorType type;
        int floorLevel;
        std::vector<int> filled;
    };
    // FilledByFloor answers slot indices, not order ids. Sword levels 5 and 9 both forge the
    // level-2 swords of slot 0, level 4 falls short, and an axe floor at 20 has gone past the
    // level-3 axes of slot 1. No order asks for rings.
    const Case cases[] = {{FloorType::Sword, 4, {}},  {FloorType::Sword, 5, {0}}, {FloorType::Sword, 9, {0}},
                          {FloorType::Axe, 10, {1}},  {FloorType::Axe, 20, {}},   {FloorType::Ring, 5, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(book.FilledByFloor(c.type, c.floorLevel), c.filled) << ToString(c.type) << " " << c.floorLevel;
    }
}
