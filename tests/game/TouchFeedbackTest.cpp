/*
 * Checks that game happenings become vibration pulses of the right length, that the player's
 * switch silences them, and that a destroyed feedback no longer reacts. Each test builds a
 * TouchFeedback on a recording vibrator, then runs actions from a shared table. The actions touch
 * only the tray, the order book or the message channel, never the feedback itself, so a recorded
 * pulse proves that it was listening.
 */
#include "game/TouchFeedback.h"

#include "core/Send.h"
#include "game/Vibrator.h"
#include "model/OrderBook.h"
#include "model/OrderValue.h"
#include "model/PlayerSettings.h"
#include "model/Tray.h"
#include "refdata/RefOrder.h"
#include "support/GameTest.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

/// Every pulse asked for, in milliseconds.
class RecordingVibrator : public Vibrator {
public:
    void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
    std::vector<int> pulses;
};

/// The models on a fresh game: slot 0 of the order book open, order 101 wanting swords.
class TouchFeedbackTest : public GameTest {
protected:
    TouchFeedbackTest()
    {
        RefOrder order;
        order.orderID = 101;
        order.needType = FloorType::Sword;
        order.level = 2;
        RefOrder::cacheMap.Insert(101, order);
        OrderBook::Instance().AddSlot(0);
        OrderBook::Instance().RestoreStored(0);
    }

    // Belongs to the fixture, so it outlives each test's local TouchFeedback and can still be read
    // after that is gone.
    RecordingVibrator m_vibrator;
};

struct Happening {
    const char* name;
    std::function<void()> act;
    int pulse;
};

// Tests pick rows by index, 0 for the merge and 2 for the floor, so new rows belong at the end.
const Happening HAPPENINGS[] = {
    {"two weapons merged",
     [] {
         Tray& tray = Tray::Instance();
         tray.LevelUp(tray.Add(FloorType::Ring, 0, 7));
     },
     TouchFeedback::MERGE_MS},
    {"an order paid",
     [] {
         OrderBook& book = OrderBook::Instance();
         // All three steps together may give one pulse, so accepting and delivering must stay
         // silent.
         book.Accept(0, OrderValue{101, 1, 16, 114});
         book.Deliver(0, 1);
         book.Complete(0);
     },
     TouchFeedback::ORDER_PAID_MS},
    {"a floor built", [] { Send::SendMsg(SendType::OnFloorUnlock); }, TouchFeedback::FLOOR_BUILT_MS},
};

} // namespace

TEST_F(TouchFeedbackTest, EachHappeningPulsesOnceWhileVibrationIsOn)
{
    TouchFeedback feedback(m_vibrator);
    for (const Happening& happening : HAPPENINGS) {
        m_vibrator.pulses.clear();
        happening.act();
        EXPECT_EQ(m_vibrator.pulses, std::vector<int>{happening.pulse}) << happening.name;
    }
    EXPECT_LT(TouchFeedback::MERGE_MS, TouchFeedback::FLOOR_BUILT_MS) << "the rarer the happening, the longer";
}

TEST_F(TouchFeedbackTest, NothingVibratesWhileVibrationIsOffAndTheSwitchAppliesAtOnce)
{
    TouchFeedback feedback(m_vibrator);
    PlayerSettings::Instance().Set(PlayerSwitch::Vibration, false);
    for (const Happening& happening : HAPPENINGS) {
        happening.act();
        EXPECT_TRUE(m_vibrator.pulses.empty()) << happening.name;
    }

    PlayerSettings::Instance().Set(PlayerSwitch::Vibration, true);
    // Exactly one pulse is expected, so happenings from the silent spell must not be replayed.
    HAPPENINGS[2].act();
    EXPECT_EQ(m_vibrator.pulses, std::vector<int>{TouchFeedback::FLOOR_BUILT_MS});
}

TEST_F(TouchFeedbackTest, AStoredSwitchOffIsHeededFromTheStartAndAGoneFeedbackHearsNothing)
{
    Store().Set("VibrationOn", 0);
    {
        TouchFeedback feedback(m_vibrator);
        HAPPENINGS[0].act();
        EXPECT_TRUE(m_vibrator.pulses.empty());
    }
    // Switched on again so that the silence below comes from the feedback's end, not from the
    // switch.
    Store().Set("VibrationOn", 1);
    for (const Happening& happening : HAPPENINGS) {
        happening.act();
    }
    EXPECT_TRUE(m_vibrator.pulses.empty()) << "no listener outlives the feedback";
}
