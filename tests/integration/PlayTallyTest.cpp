// The run's tally of delivered weapons, read from the order book after every frame.

#include "app/PlayTally.h"
#include "core/LocalSave.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "refdata/RefOrder.h"
#include "support/GameTest.h"

namespace {

/// Orders 101 (swords) and 201 (axes); slot 0 holds a stored order of five swords, two
/// of them delivered before the run.
class Tally : public GameTest {
protected:
    Tally()
    {
        AddOrder(101, FloorType::Sword);
        AddOrder(201, FloorType::Axe);
        LocalSave::SetString("OrderId_0", "101,5,20,300");
        LocalSave::SetInt("OrderId_0GetNum", 2);
    }
    static void AddOrder(int id, FloorType type)
    {
        RefOrder order;
        order.orderID = id;
        order.needType = type;
        order.level = 1;
        RefOrder::cacheMap.Insert(id, order);
    }
    /// Opens the book's first two slots as the main screen does.
    static OrderBook& Open()
    {
        OrderBook& book = OrderBook::Instance();
        for (int slot = 0; slot < 2; ++slot) {
            book.AddSlot(slot);
            book.RestoreStored(slot);
        }
        return book;
    }
};

} // namespace

TEST_F(Tally, CountsEachDeliveryOnceAndWhatACompletedOrderStillLacked)
{
    PlayTally tally;
    tally.AfterFrame();
    OrderBook& book = Open();
    tally.AfterFrame();
    EXPECT_EQ(tally.WeaponsDelivered(), 0) << "what the save held when the slot appeared was delivered before";

    book.Deliver(0, 1);
    tally.AfterFrame();
    tally.AfterFrame();
    EXPECT_EQ(tally.WeaponsDelivered(), 1) << "a delivery counts in its frame, once";

    book.Deliver(0, 1);
    book.Complete(0);
    tally.AfterFrame();
    EXPECT_EQ(tally.WeaponsDelivered(), 3) << "the frame's delivery and what the completed order still lacked";

    ASSERT_TRUE(book.Accept(0, OrderValue{201, 3, 10, 100}));
    book.Deliver(0, 2);
    ASSERT_TRUE(book.Accept(1, OrderValue{101, 2, 10, 100}));
    book.Deliver(1, 1);
    tally.AfterFrame();
    EXPECT_EQ(tally.WeaponsDelivered(), 6) << "a new order's deliveries in the frame it came, in either slot";
}
