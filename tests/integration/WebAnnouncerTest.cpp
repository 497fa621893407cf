/*
 * Checks the exact lines a WebAnnouncer hands to its callback when orders, levels and floors
 * change. Each test prepares the model first, creates the announcer, then makes the change, so
 * what came before is not announced. The lines gather in the fixture, which outlives the
 * announcers made in the test bodies.
 */
#include "app/WebAnnouncer.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "model/PlayerProgress.h"
#include "refdata/RefFloorType.h"
#include "refdata/RefOrder.h"
#include "support/GameTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class WebAnnouncerTest : public GameTest {
protected:
    std::unique_ptr<WebAnnouncer> Announcer()
    {
        return std::make_unique<WebAnnouncer>([this](const std::string& line) { m_lines.push_back(line); });
    }

    std::vector<std::string> m_lines;
};

TEST_F(WebAnnouncerTest, APaidOrderIsAnnouncedWithItsCoinsAndExperience)
{
    RefOrder order;
    order.orderID = 101;
    order.level = 2;
    RefOrder::cacheMap.Insert(101, order);
    OrderBook& book = OrderBook::Instance();
    book.AddSlot(0);
    auto announcer = Announcer();
    // Of these values, 16 comes out as the experience and 114 as the coins.
    ASSERT_TRUE(book.Accept(0, OrderValue{101, 3, 16, 114}));
    book.Complete(0);
    EXPECT_EQ(m_lines, std::vector<std::string>{"Order paid: 114 coins and 16 experience"});
}

TEST_F(WebAnnouncerTest, EachLevelReachedIsAnnounced)
{
    PlayerProgress& progress = PlayerProgress::Instance();
    progress.SetLevel(3);
    auto announcer = Announcer();
    // Gains exactly the span of level 3, which is just enough to reach level 4 and gives a single
    // line.
    progress.Gain(PlayerProgress::ExpSpan(3));
    EXPECT_EQ(m_lines, std::vector<std::string>{"Level up: level 4"});
}

TEST_F(WebAnnouncerTest, ABuiltFloorIsAnnouncedWithTheCountOfFloors)
{
    // Built before the announcer exists: it gets no line of its own but counts as one of the 2
    // floors. Axe going to 1 is announced; going on to 2 is not.
    LocalSave::SetInt("Floor_Sword", 3);
    auto announcer = Announcer();
    LocalSave::SetInt("Floor_Axe", 1);
    Send::SendMsg(SendType::OnFloorUnlock);
    LocalSave::SetInt("Floor_Axe", 2);
    Send::SendMsg(SendType::OnFloorUnlock);
    EXPECT_EQ(m_lines, std::vector<std::string>{"Floor built: axe floor, 2 of " +
                                                std::to_string(RefFloorType::Count()) + " floors"});
}

TEST_F(WebAnnouncerTest, AGoneAnnouncerHearsNothing)
{
    // Destroys the announcer at once; the level gain and the message after it must no longer reach
    // the callback.
    Announcer().reset();
    PlayerProgress::Instance().Gain(PlayerProgress::ExpSpan(1));
    Send::SendMsg(SendType::OnFloorUnlock);
    EXPECT_TRUE(m_lines.empty());
}

} // namespace
