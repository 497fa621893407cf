#include "app/WebAnnouncer.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/MemoryPreferenceStore.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class WebAnnouncerTest : public EngineTest {
protected:
    WebAnnouncerTest() { Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>()); }

    std::unique_ptr<WebAnnouncer> Announcer()
    {
        return std::make_unique<WebAnnouncer>([this](const std::string& line) { m_lines.push_back(line); });
    }

    std::vector<std::string> m_lines;
};

struct OrderCase {
    const char* name;
    /// The order slots' saved values, slot 0 first.
    std::vector<std::string> slots;
    FloorType paid;
    std::string line;
};

class WebAnnouncerOrders : public WebAnnouncerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(WebAnnouncerOrders, APaidOrderIsAnnouncedWithItsCoinsAndExperience)
{
    for (size_t slot = 0; slot < GetParam().slots.size(); ++slot) {
        LocalSave::SetString("OrderId_" + std::to_string(slot), GetParam().slots[slot]);
    }
    auto announcer = Announcer();
    announcer->AfterFrame();
    // What a slot sends when its order is filled, before it empties its saved order.
    Send::SendMsg(SendType::AddEXP, {16.0f});
    Send::SendMsg(SendType::FinishCheck, {GetParam().paid, 1});
    EXPECT_EQ(m_lines, std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    Slots, WebAnnouncerOrders,
    ::testing::Values(
        OrderCase{"TheSlotOfThatTypeAndExperience", {"201,2,16,50", "101,3,16,114"}, FloorType::Sword,
                  "Order paid: 114 coins and 16 experience"},
        OrderCase{"AnotherTypesSlotIsNotTaken", {"201,2,16,50"}, FloorType::Sword, "Order paid: 16 experience"},
        OrderCase{"ABadSavedOrderIsSkipped", {"101,3,x,114", "", "101,3,16"}, FloorType::Sword,
                  "Order paid: 16 experience"}),
    [](const ::testing::TestParamInfo<OrderCase>& order) { return std::string(order.param.name); });

TEST_F(WebAnnouncerTest, ALevelReachedIsAnnouncedOnceAndTheStartingLevelNot)
{
    LocalSave::SetInt("Level", 3);
    auto announcer = Announcer();
    announcer->AfterFrame();
    EXPECT_TRUE(m_lines.empty()) << m_lines.front();
    LocalSave::SetInt("Level", 4);
    announcer->AfterFrame();
    announcer->AfterFrame();
    EXPECT_EQ(m_lines, std::vector<std::string>{"Level up: level 4"});
}

TEST_F(WebAnnouncerTest, ABuiltFloorIsAnnouncedWithTheCountOfFloors)
{
    LocalSave::SetInt("Floor_Sword", 3);
    auto announcer = Announcer();
    announcer->AfterFrame();
    LocalSave::SetInt("Floor_Axe", 1);
    Send::SendMsg(SendType::OnFloorUnlock);
    LocalSave::SetInt("Floor_Axe", 2);
    Send::SendMsg(SendType::OnFloorUnlock);
    EXPECT_EQ(m_lines, std::vector<std::string>{"Floor built: axe floor, 2 of 5 floors"});
}

TEST_F(WebAnnouncerTest, AGoneAnnouncerHearsNothing)
{
    Announcer().reset();
    Send::SendMsg(SendType::AddEXP, {16.0f});
    Send::SendMsg(SendType::FinishCheck, {FloorType::Sword, 1});
    Send::SendMsg(SendType::OnFloorUnlock);
    EXPECT_TRUE(m_lines.empty());
}

} // namespace
