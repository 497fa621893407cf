/*
 * Checks the timing of the short message window. A tip shows for 1.5 s, then a delay routine of
 * 0.5 s runs before it closes, about 2 s in total. Waits stop 0.05 s before or after a limit to
 * allow for whole frames.
 */
#include "ui/MsgTipWindow.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "support/GameTest.h"

#include <string>

namespace {

class MsgTipWindowTest : public GameTest {
protected:
    MsgTipWindow& Tip() { return *MsgTipWindow::Instance(); }
    std::string TipText() { return Tip().gameObject().Find("Root/imgBG/txtTitle")->GetComponent<engine::Text>()->GetText(); }
    void TapClose() { Tip().gameObject().Find("Root/btnClose")->GetComponent<engine::Button>()->Click(); }
    // True while the closing delay is running; coDelay holds the handle of its routine.
    bool Pending() { return Tip().coDelay != engine::NO_ROUTINE; }
};

TEST_F(MsgTipWindowTest, ShowsForOneAndAHalfSecondsThenClosesHalfASecondLater)
{
    MsgTipWindow::ShowTip("Not Much Money");
    ASSERT_NE(MsgTipWindow::Instance(), nullptr);
    EXPECT_EQ(TipText(), "Not Much Money");
    EXPECT_TRUE(Tip().hasOpen);

    RunSeconds(1.45f);
    EXPECT_FALSE(Pending());
    RunSeconds(0.1f);
    EXPECT_TRUE(Pending()) << "the closing delay starts at 1.5 s";
    RunSeconds(0.4f);
    EXPECT_TRUE(Tip().hasOpen);
    RunSeconds(0.1f);
    EXPECT_FALSE(Tip().hasOpen) << "closed 0.5 s after the delay began";
    EXPECT_FALSE(Pending());
    RunSeconds(0.3f);
    EXPECT_FALSE(Tip().gameObject().ActiveSelf());
}

TEST_F(MsgTipWindowTest, ASecondTipOnlyReplacesTheText)
{
    MsgTipWindow::ShowTip("In Use");
    RunSeconds(0.4f);
    MsgTipWindow::ShowTip("Not Unlocked");
    // The new text does not restart the clock: the window still closes about 2 s after the first
    // tip.
    EXPECT_EQ(TipText(), "Not Unlocked");
    RunSeconds(1.05f); // 1.45 s after the first tip
    EXPECT_FALSE(Pending());
    RunSeconds(0.5f);
    EXPECT_TRUE(Tip().hasOpen);
    RunSeconds(0.1f); // 2.05 s after the first tip
    EXPECT_FALSE(Tip().hasOpen);
}

TEST_F(MsgTipWindowTest, TapStartsClosingNextFrameButDoesNothingDuringTheDelay)
{
    MsgTipWindow::ShowTip("Level is Max");
    RunSeconds(0.2f);
    TapClose();
    Run(1);
    // A tap skips the rest of the 1.5 s, but the closing delay still runs in full.
    EXPECT_TRUE(Pending());
    RunSeconds(0.3f);
    TapClose();
    // The second tap leaves the display time at 0, and the window closes 0.5 s after the first
    // tap.
    EXPECT_FLOAT_EQ(Tip().curTime, 0.0f);
    RunSeconds(0.15f);
    EXPECT_TRUE(Tip().hasOpen);
    RunSeconds(0.1f);
    EXPECT_FALSE(Tip().hasOpen) << "the tap during the delay did not restart anything";
}

TEST_F(MsgTipWindowTest, TipReopenedAfterClosingShowsItsFullTimeAgain)
{
    MsgTipWindow::ShowTip("In Use");
    RunSeconds(2.4f);
    ASSERT_FALSE(Tip().hasOpen);
    MsgTipWindow::ShowTip("Not Unlocked");
    RunSeconds(1.4f);
    // 1.4 s is under the full 1.5 s, so time left over from the first showing would have started
    // the delay by now.
    EXPECT_FALSE(Pending());
    EXPECT_TRUE(Tip().hasOpen);
}

} // namespace
