#include "ui/GetWindow.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "support/GameTest.h"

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
    EXPECT_EQ(m_log.Count("inter"), 0) << "not before the window is hidden";
    RunSeconds(0.3f);
    EXPECT_FALSE(reward->gameObject().ActiveSelf());
    EXPECT_EQ(m_log.Count("inter"), 1);
}

} // namespace
