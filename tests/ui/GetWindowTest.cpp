/*
 * Checks the reward window: amounts are handed over with GetCoin before the window opens, and must
 * be on its labels from the first frame of the opening animation. Closing has two stages, as
 * hasOpen turns false at once while the object stays active until the closing animation ends.
 */
#include "ui/GetWindow.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "support/GameTest.h"

#include <string>
#include <utility>

namespace {

using GetWindowTest = GameTest;

TEST_F(GetWindowTest, RewardWindowShowsTheAmountsAndLogsInterAfterHiding)
{
    GetWindow* reward = GetWindow::Instance();
    ASSERT_NE(reward, nullptr);
    reward->GetCoin(120, 15);
    WindowMgr::Instance().OpenWindow<GetWindow>();
    RunSeconds(0.3f);
    const engine::GameObject& root = reward->gameObject();
    EXPECT_EQ(root.Find("Root/background/Building/txtCoin")->GetComponent<engine::Text>()->GetText(), "120");
    EXPECT_EQ(root.Find("Root/background/Building/txtEXP")->GetComponent<engine::Text>()->GetText(), "15");
    ASSERT_NE(reward->mask, nullptr);

    root.Find("Root/btnClose")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(reward->hasOpen);
    // The closing animation is still running here. The entry is expected once the object has been
    // switched off, 0.3 s later.
    EXPECT_EQ(m_log.Count("inter"), 0) << "not before the window is hidden";
    RunSeconds(0.3f);
    EXPECT_FALSE(reward->gameObject().ActiveSelf());
    EXPECT_EQ(m_log.Count("inter"), 1);
}

TEST_F(GetWindowTest, AmountsAreRightFromTheFirstVisibleFrameOfThePopIn)
{
    GetWindow* reward = GetWindow::Instance();
    ASSERT_NE(reward, nullptr);
    const engine::GameObject& root = reward->gameObject();
    auto shown = [&root](const char* path) { return root.Find(path)->GetComponent<engine::Text>()->GetText(); };
    // The second pair reopens the same window with new amounts, so labels still showing 120 and 15
    // would be caught.
    for (auto [coin, exp] : {std::pair{120, 15}, std::pair{4500, 60}}) {
        reward->GetCoin(coin, exp);
        WindowMgr::Instance().OpenWindow<GetWindow>();
        ASSERT_TRUE(root.ActiveSelf());
        EXPECT_EQ(shown("Root/background/Building/txtCoin"), std::to_string(coin)) << "while it pops in";
        EXPECT_EQ(shown("Root/background/Building/txtEXP"), std::to_string(exp));
        Run(1);
        EXPECT_EQ(shown("Root/background/Building/txtCoin"), std::to_string(coin));
        WindowMgr::Instance().CloseWindow<GetWindow>();
        // Lets the closing animation finish before the window is opened again.
        RunSeconds(0.3f);
    }
}

} // namespace
