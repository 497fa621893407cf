/*
 * Runs the main screen inside a test engine and checks what the player sees. Most tests open it by
 * switching the game state from Loading to Battle, cause a change through saved values, messages,
 * coins or button clicks, then read the label texts, bar fill and panel rectangles found by object
 * path. Progress is compared in three places that must agree: the PlayerProgress singleton, the
 * local save and the widgets. Saved values must be in place before the screen opens, because
 * opening reads them and applies any level-ups they are due.
 */
#include "ui/BattleWindow.h"

#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "factory/CurrencyMgr.h"
#include "game/GameStateMgr.h"
#include "model/PlayerProgress.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefUnits.h"
#include "support/GameTest.h"
#include "ui/LoadingWindow.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

class BattleWindowTest : public GameTest {
protected:
    /// Opens the main screen the way start-up does.
    BattleWindow& Open()
    {
        // Passing through Loading first also makes a second call in the same test reopen the
        // screen, so the work done on opening runs again.
        GameStateMgr::Instance().SwitchState(GameState::Loading);
        GameStateMgr::Instance().SwitchState(GameState::Battle);
        return *BattleWindow::Instance();
    }
    engine::GameObject& Ui() { return BattleWindow::Instance()->gameObject(); }
    // Widgets are found by their path in the layout, so renaming or moving one of these objects
    // breaks the tests that read it.
    std::string LevelText() { return Ui().Find("Root/imgEXP/txtLevel")->GetComponent<engine::Text>()->GetText(); }
    std::string MoneyText() { return Ui().Find("Root/imgMoney/txtMoney")->GetComponent<engine::Text>()->GetText(); }
    float Fill() { return Ui().Find("Root/imgEXP/imgEXP")->GetComponent<engine::Image>()->FillAmount(); }
    /// A fresh game whose store holds that level and experience, with the main screen open.
    BattleWindow& FreshGame(int level, float exp)
    {
        // The order matters. The reset comes first, then the asset root and an empty in-memory
        // store are set, then the level and experience are saved, and only then does the screen
        // open and read them. The new store keeps one table case from seeing values saved by the
        // case before.
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        LocalSave::SetInt(PlayerProgress::LEVEL, level);
        LocalSave::SetFloat(PlayerProgress::EXP, exp);
        return Open();
    }
    // The gain goes through the message system rather than a direct call on PlayerProgress, so the
    // experience is added over the following frames and callers have to run the engine before
    // reading the result.
    static void Gain(float amount) { Send::SendMsg(SendType::AddEXP, {amount}); }
};

struct StartProbe {
    int starts = 0;
    void OnGameStart(const Payload&) { ++starts; }
};

TEST_F(BattleWindowTest, StartUpSwitchOpensTheMainScreenAndSendsOnGameStartWhileOpening)
{
    StartProbe probe;
    Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Bind(&probe, &StartProbe::OnGameStart));
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    EXPECT_TRUE(LoadingWindow::Instance()->hasOpen);
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    // No frame is run between the switch and this check, so the message must be sent synchronously
    // from within SwitchState.
    EXPECT_EQ(probe.starts, 1) << "inside the switch";
    EXPECT_TRUE(BattleWindow::Instance()->hasOpen);
    EXPECT_FALSE(LoadingWindow::Instance()->hasOpen);
    EXPECT_EQ(WindowMgr::Instance().OpenList(), std::vector<std::string>{"BattleWindow"});
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(BattleWindowTest, FreshStartShowsLevelOneEmptyBarAndNoCoins)
{
    Open();
    EXPECT_EQ(LevelText(), "LV1");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(MoneyText(), "0");
    // The fallback of -1 differs from the default level, so a missing key cannot pass for a stored
    // 1.
    EXPECT_EQ(LocalSave::GetInt(PlayerProgress::LEVEL, -1), 1) << "defaults are written back";
    EXPECT_TRUE(LocalSave::HasKey(PlayerProgress::EXP));
}

TEST_F(BattleWindowTest, StoredExperienceAboveTheSpanLevelsUpOnOpening)
{
    struct Case {
        int level;
        float exp;
        int wantLevel;
        float wantExp;
    };
    // A level-up needs more than the span, and the span is then subtracted. At level 1 the span is
    // 79, so 79 stays as it is while 80 becomes level 2 with 1 left. 189 - 79 - 109 leaves 1 at
    // level 3.
    const Case cases[] = {
        {1, 79.0f, 1, 79.0f},   // equal to the span is not enough
        {1, 80.0f, 2, 1.0f},
        {1, 100.0f, 2, 21.0f},
        {1, 189.0f, 3, 1.0f},   // 79 + 109 carried over two levels
        {10, 349.0f, 10, 349.0f},
    };
    for (const Case& c : cases) {
        FreshGame(c.level, c.exp);
        EXPECT_EQ(PlayerProgress::Instance().Level(), c.wantLevel) << c.level << "/" << c.exp;
        EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), c.wantExp) << c.level << "/" << c.exp;
        EXPECT_EQ(LocalSave::GetInt(PlayerProgress::LEVEL, 0), c.wantLevel);
        EXPECT_FLOAT_EQ(LocalSave::GetFloat(PlayerProgress::EXP, -1.0f), c.wantExp);
        EXPECT_EQ(LevelText(), "LV" + std::to_string(c.wantLevel));
        EXPECT_FLOAT_EQ(Fill(), c. wantExp / PlayerProgress::ExpSpan(c.wantLevel));
    }
}

TEST_F(BattleWindowTest, StoredExperienceTheGameCannotCountReadsAsZeroWithAWarning)
{
    // Too large, infinite, not a number, negative and just beyond the accepted maximum: each is
    // replaced by 0 while the stored level of 3 is kept.
    const float cases[] = {1e17f, 3.4e38f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), -5.0f, 2.0f * PlayerProgress::MAX_STORED_EXP};
    for (const float stored : cases) {
        // Cleared before the game is opened, since the warning is logged during opening and the
        // check below expects exactly one.
        m_log.Clear();
        FreshGame(3, stored);
        EXPECT_EQ(PlayerProgress::Instance().Level(), 3) << stored;
        EXPECT_EQ(PlayerProgress::Instance().Exp(), 0.0f) << stored;
        EXPECT_EQ(Fill(), 0.0f) << stored;
        EXPECT_EQ(m_log.Texts(engine::LogLevel::Warning),
                  std::vector<std::string>{"Stored EXP = " + NumberText::FormatFloat(stored) +
                                           " is not a usable experience; using 0"});
        // Compared as text because NaN is not equal to itself, so a numeric comparison would fail
        // for that case.
        EXPECT_EQ(NumberText::FormatFloat(LocalSave::GetFloat(PlayerProgress::EXP, 0.0f)), NumberText::FormatFloat(stored))
            << "left in the save until the experience next changes";
    }
}

TEST_F(BattleWindowTest, LevelUpsFromTheLargestUsableStoredExperienceEnd)
{
    struct Case {
        int level;
        float exp;
    };
    const Case cases[] = {{1, PlayerProgress::MAX_STORED_EXP}, {PlayerProgress::MAX_LEVEL - 1, PlayerProgress::MAX_STORED_EXP}};
    for (const Case& c : cases) {
        FreshGame(c.level, c.exp);
        // Repeats the subtraction in double, one span for each level gained, and expects exact
        // equality. A float that lost low digits on the way down from the large starting value
        // would differ here.
        double carried = c.exp;
        for (int level = c.level; level < PlayerProgress::Instance().Level(); ++level) {
            carried -= PlayerProgress::ExpSpan(level);
        }
        EXPECT_GT(PlayerProgress::Instance().Level(), c.level) << c.level;
        EXPECT_EQ(static_cast<double>(PlayerProgress::Instance().Exp()), carried) << "every span taken off exactly, from level " << c.level;
        // Level-ups may stop for two reasons: the rest fits in the current span, or the highest
        // level is reached, where the rest may exceed the span.
        EXPECT_TRUE(PlayerProgress::Instance().Exp() <= PlayerProgress::ExpSpan(PlayerProgress::Instance().Level()) || PlayerProgress::Instance().Level() == PlayerProgress::MAX_LEVEL) << c.level;
    }
    // Refers to the last case, which starts one level below the maximum with far more experience
    // than one span.
    EXPECT_EQ(PlayerProgress::Instance().Level(), PlayerProgress::MAX_LEVEL) << "the level stops at its highest";
}

TEST_F(BattleWindowTest, ExperienceSpanGrowsByThirtyALevel)
{
    // These values fit 79 + 30 * (level - 1): level 10 gives 79 + 270 = 349. The expected numbers
    // in the other tables depend on it.
    EXPECT_FLOAT_EQ(PlayerProgress::ExpSpan(1), 79.0f);
    EXPECT_FLOAT_EQ(PlayerProgress::ExpSpan(2), 109.0f);
    EXPECT_FLOAT_EQ(PlayerProgress::ExpSpan(10), 349.0f);
}

TEST_F(BattleWindowTest, GainsFillTheBarInStepsAndCarryOnlyTheRemainder)
{
    struct Case {
        int level;
        float exp;
        float gain;
        int wantLevel;
        float wantExp;
        int wantSteps; // bar redraws
    };
    // Zero and negative gains change nothing and cause no redraw. A gain of 80 from empty fits
    // tenths of 8: nine steps reach 72, the tenth can add only 7 to reach the span of 79, and one
    // more redraw shows the remaining 1 at level 2, which makes 11.
    const Case cases[] = {
        {1, 0.0f, 50.0f, 1, 50.0f, 10},
        {1, 0.0f, 80.0f, 2, 1.0f, 11},   // the boundary: 7 fit, 1 is carried by the routine
        {1, 0.0f, 500.0f, 5, 4.0f, 13},  // 79 + 109 + 139 + 169 = 496
        {1, 70.0f, 0.0f, 1, 70.0f, 0},
        {1, 70.0f, -5.0f, 1, 70.0f, 0},
    };
    for (const Case& c : cases) {
        FreshGame(c.level, c.exp);
        auto* txtLevel = Ui().Find("Root/imgEXP/txtLevel")->GetComponent<engine::Text>();
        int steps = 0;
        float lastFill = Fill();
        // The empty label is a marker. A bar redraw also writes the level text, so finding text
        // again means a redraw happened since the last look. Redraws within one frame would count
        // as one.
        txtLevel->SetText("");
        Gain(c.gain);
        // The check comes before the frame is run, so a redraw made directly inside Gain is
        // counted too.
        for (int frame = 0; frame < 120; ++frame) {
            if (txtLevel->GetText() != "") {
                ++steps;
                txtLevel->SetText("");
                EXPECT_LE(PlayerProgress::Instance().Exp(), PlayerProgress::ExpSpan(PlayerProgress::Instance().Level())) << "the bar never passes its span";
                lastFill = Fill();
            }
            Run(1);
        }
        EXPECT_EQ(PlayerProgress::Instance().Level(), c.wantLevel) << c.gain;
        EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), c.wantExp) << c.gain;
        EXPECT_EQ(steps, c.wantSteps) << c.gain;
        EXPECT_FLOAT_EQ(lastFill, c. wantExp / PlayerProgress::ExpSpan(c.wantLevel)) << c.gain;
        EXPECT_EQ(LocalSave::GetInt(PlayerProgress::LEVEL, 0), c.wantLevel);
    }
}

TEST_F(BattleWindowTest, TwoGainsRunSideBySide)
{
    Open();
    Gain(30.0f);
    // Sent while the first gain is still being added. If the second replaced the first, the total
    // would end below 50.
    Gain(20.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(PlayerProgress::Instance().Level(), 1);
    EXPECT_FLOAT_EQ(PlayerProgress::Instance().Exp(), 50.0f);
}

TEST_F(BattleWindowTest, CoinCounterShowsTheShortFormOnOpeningAndAfterEveryChange)
{
    // The unit table has to be loaded and its suffixes handed over before amounts can be shortened
    // to K, M or B.
    RefDataMgr::Instance().LoadGeneric(RefUnits::cacheMap);
    ToolMgr::Instance().SetUnitSuffixes(RefUnits::Suffixes());
    CurrencyMgr::Instance().SetCoin(1234.56);
    Open();
    EXPECT_EQ(MoneyText(), "1234") << "a stored fraction never shows";
    EXPECT_EQ(LocalSave::GetString("Coin", ""), "1234.56") << "the saved text keeps its exact form";
    struct Case {
        double coins;
        const char* shown;
    };
    // Amounts below 10000 show as whole numbers, larger ones with three digits and a suffix.
    // Digits are cut off, not rounded: 9876543210 shows 9.87B although rounding would give 9.88B,
    // and 99.9 shows 99. The last case goes back down to check that the suffix disappears.
    const Case cases[] = {{99.9, "99"},
                          {9999.0, "9999"},
                          {10000.0, "10.0K"},
                          {1234567.0, "1.23M"},
                          {9876543210.0, "9.87B"},
                          {123456789012.0, "123B"},
                          {250.0, "250"}};
    for (const Case& c : cases) {
        CurrencyMgr::Instance().SetCoin(c.coins);
        // Read without running a frame, so SetCoin must update the label at once.
        EXPECT_EQ(MoneyText(), c.shown) << c.coins;
    }
    CurrencyMgr::Instance().SetCoin(98765432119.0);
    Open();
    EXPECT_EQ(MoneyText(), "98.7B") << "on opening too";
}

TEST_F(BattleWindowTest, CoinCounterOnOpeningShortensALargeWholeTotal)
{
    RefDataMgr::Instance().LoadGeneric(RefUnits::cacheMap);
    ToolMgr::Instance().SetUnitSuffixes(RefUnits::Suffixes());
    CurrencyMgr::Instance().SetCoin(100000.0);
    Open();
    EXPECT_EQ(MoneyText(), "100K");
}

TEST_F(BattleWindowTest, CoinCounterKeepsATenDigitCountOnOneLineInItsPill)
{
    Open();
    auto* money = Ui().Find("Root/imgMoney/txtMoney")->GetComponent<engine::Text>();
    const engine::Vec2 box = Ui().Find("Root/imgMoney/txtMoney")->GetComponent<engine::UIRect>()->Size();
    // The size checks below only mean something if the text may shrink to fit its box.
    ASSERT_TRUE(money->BestFit());
    for (double coins : {2147483648.0, 9999999999.0, 98765432119.0, 12345678.75}) {
        CurrencyMgr::Instance().SetCoin(coins);
        // The size chosen for this box must keep the text on one line without dropping under the
        // label's minimum size.
        const int size = money->DrawnFontSize(box);
        EXPECT_TRUE(money->FitsOnOneLine(size, box)) << money->GetText() << " at " << size;
        EXPECT_GE(size, money->MinSize()) << money->GetText();
    }
    CurrencyMgr::Instance().SetCoin(42.0);
    EXPECT_EQ(money->DrawnFontSize(box), money->FontSize()) << "a short count keeps the full size";
}

class BattleWindowPanelTest : public BattleWindowTest, public ::testing::WithParamInterface<float> {};

TEST_P(BattleWindowPanelTest, RaisedPanelReachesTheBottomEdgeOnEveryShape)
{
    const float dt = GetParam();
    BattleWindow& ui = Open();
    auto* panel = Ui().Find("Root/OrderBG")->GetComponent<engine::UIRect>();
    engine::Transform& arrow = Ui().Find("Root/OrderBG/btnUP/UP")->GetTransform();
    auto* button = Ui().Find("Root/OrderBG/btnUP")->GetComponent<engine::Button>();
    // The anchored y is the height of the panel's top edge above the bottom of the canvas.
    // Lowered, just a strip shows; at y equal to the panel's own height, its bottom edge sits
    // exactly on the canvas bottom.
    const float lowered = panel->AnchoredPosition().y;
    EXPECT_FLOAT_EQ(ui.downOffset.y, lowered);
    EXPECT_FLOAT_EQ(ui.upOffset.y, panel->Size().y) << "raised by its own height";

    for (auto [width, height] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{1280, 720}}) {
        Eng().GetScreen().SetSize(width, height);
        button->Click();
        EXPECT_TRUE(ui.isUP);
        EXPECT_NEAR(arrow.LocalEulerAngles().z, 180.0f, 0.01f);
        // Two frames are too short to arrive: at 4000 units a second the panel covers about 133
        // units at 60 frames a second and about 267 at 30. The half second that follows allows
        // 2000 units.
        Run(2, dt);
        EXPECT_GT(panel->AnchoredPosition().y, lowered);
        EXPECT_LT(panel->AnchoredPosition().y, ui.upOffset.y) << "moves at 4000 units a second";
        RunSeconds(0.5f, dt);
        EXPECT_NEAR(panel->CanvasRect().min.y, 0.0f, 1e-3f) << width << "x" << height << ": no strip under it";
        // Window pixels count down from the top while canvas units count up from the bottom, so
        // the canvas bottom is the window's full height.
        EXPECT_NEAR(engine::UIRoot::CanvasToScreen(panel->CanvasRect().min).y, static_cast<float>(height), 1e-2f);

        button->Click();
        EXPECT_FALSE(ui.isUP);
        EXPECT_NEAR(arrow.LocalEulerAngles().z, 0.0f, 0.01f);
        RunSeconds(0.5f, dt);
        EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, lowered);
        EXPECT_NEAR(panel->CanvasRect().Max().y, lowered, 1e-3f) << "its top edge that far above the bottom";
    }
    // One from opening the screen plus two clicks for each of the three window shapes.
    EXPECT_EQ(m_log.Count("inter"), 7) << "opening and six presses";
}

TEST_P(BattleWindowPanelTest, ThePanelReturnsToItsHeightWhenItsPlaceOrItsParentsLayoutChanges)
{
    const float dt = GetParam();
    BattleWindow& ui = Open();
    auto* panel = Ui().Find("Root/OrderBG")->GetComponent<engine::UIRect>();
    auto* rootRect = Ui().Find("Root")->GetComponent<engine::UIRect>();
    ASSERT_NE(rootRect, nullptr);
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes are not undone, so each case starts from the layout the previous one left
    // behind.
    const Case cases[] = {
        {"the panel moved from outside",
         [&] { panel->transform().SetLocalPosition(panel->transform().LocalPosition() + engine::Vec3(0.0f, -60.0f, 0.0f)); }},
        {"a parent grew", [&] { rootRect->SetSizeDelta(rootRect->SizeDelta() + engine::Vec2(0.0f, 80.0f)); }},
        {"a parent's pivot moved", [&] { rootRect->SetPivot(rootRect->Pivot() + engine::Vec2(0.0f, 0.1f)); }},
    };
    for (const Case& c : cases) {
        RunSeconds(0.5f, dt);
        ASSERT_NEAR(panel->AnchoredPosition().y, ui.downOffset.y, 0.1f) << "at rest before: " << c.change;
        c.apply();
        // Checked before any frame runs, to prove that the change really displaced the panel.
        // Otherwise the return below would pass without testing anything.
        EXPECT_GT(std::abs(panel->AnchoredPosition().y - ui.downOffset.y), 1.0f) << c.change;
        RunSeconds(0.5f, dt);
        EXPECT_NEAR(panel->AnchoredPosition().y, ui.downOffset.y, 0.1f) << "back at its height: " << c.change;
    }
}

// Two frame times show that the movement depends on elapsed time and not on the number of frames.
INSTANTIATE_TEST_SUITE_P(FrameTimes, BattleWindowPanelTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

TEST_F(BattleWindowTest, MainScreenFillsWindowsOfEveryShape)
{
    struct Case {
        int width;
        int height;
        float topBarLeft;     // window pixels
        float topBarRight;
        float panelTop;       // lowered panel's top edge, window pixels from the top
        engine::Vec2 topLeftCorner;     // canvas point under the window's top-left pixel
        engine::Vec2 bottomRightCorner; // and under its bottom-right pixel
    };
    // The canvas keeps at least 1080 x 1920 units. At 540 wide, one pixel is 2 units, so 1170
    // pixels give 2340 units of height. At 1280x720 the height decides: 720 / 1920 = 0.375 pixels
    // a unit, so the 1080-unit top bar is 405 pixels wide and starts at (1280 - 405) / 2 = 437.5.
    // The window then spans 3413.33 units, which leaves 1166.667 on either side. The lowered panel
    // shows 310 units: 155 or 116.25 pixels.
    const Case cases[] = {
        {540, 960, 0.0f, 540.0f, 960.0f - 155.0f, {0.0f, 1920.0f}, {1080.0f, 0.0f}},
        {540, 1170, 0.0f, 540.0f, 1170.0f - 155.0f, {0.0f, 2340.0f}, {1080.0f, 0.0f}},
        {1280, 720, 437.5f, 842.5f, 720.0f - 116.25f, {-1166.667f, 1920.0f}, {2246.667f, 0.0f}},
    };
    Open();
    auto* top = Ui().Find("Root/imgTop")->GetComponent<engine::UIRect>();
    auto* panel = Ui().Find("Root/OrderBG")->GetComponent<engine::UIRect>();
    for (const Case& c : cases) {
        Eng().GetScreen().SetSize(c.width, c.height);
        Run(1);
        const engine::Vec2 topLeft = engine::UIRoot::CanvasToScreen(
            engine::Vec2(top->CanvasRect().min.x, top->CanvasRect().Max().y));
        const engine::Vec2 topRight = engine::UIRoot::CanvasToScreen(top->CanvasRect().Max());
        EXPECT_NEAR(topLeft.y, 0.0f, 1e-2f) << c.width << "x" << c.height << ": the top bar on the top edge";
        EXPECT_NEAR(topLeft.x, c.topBarLeft, 1e-2f) << c.width << "x" << c.height;
        EXPECT_NEAR(topRight.x, c.topBarRight, 1e-2f) << c.width << "x" << c.height;
        EXPECT_NEAR(engine::UIRoot::CanvasToScreen(panel->CanvasRect().Max()).y, c.panelTop, 1e-2f)
            << c.width << "x" << c.height << ": the panel on the bottom edge";
        const engine::Vec2 windowCorner(static_cast<float>(c.width), static_cast<float>(c.height));
        for (auto [pixel, canvas] : {std::pair{engine::Vec2(0.0f), c.topLeftCorner},
                                     std::pair{windowCorner, c.bottomRightCorner}}) {
            const engine::Vec2 at = engine::UIRoot::ScreenToCanvas(pixel);
            EXPECT_NEAR(at.x, canvas.x, 1e-2f) << c.width << "x" << c.height;
            EXPECT_NEAR(at.y, canvas.y, 1e-2f) << c.width << "x" << c.height;
        }
    }
}

TEST_F(BattleWindowTest, LayoutHasEveryControlTheMainScreenLooksUp)
{
    Open();
    const char* paths[] = {"Root/imgEXP/imgEXP", "Root/imgEXP/txtLevel", "Root/imgMoney/txtMoney", "Root/btnUpgrade",
                           "Root/btnUpgrade/UpgradeFinger", "Root/OrderBG", "Root/OrderBG/imgOrderBG",
                           "Root/OrderBG/btnUP", "Root/OrderBG/btnUP/UP", "Root/OrderBG/imgUpFinger",
                           "Root/OrderBG/imgFinger", "Root/OrderBG/Weapon", "Root/Synthesis"};
    for (const char* path : paths) {
        EXPECT_NE(Ui().Find(path), nullptr) << path;
    }
    // Present but switched off after opening, so Find must also reach inactive objects.
    EXPECT_FALSE(Ui().Find("Root/Synthesis")->ActiveSelf());
    engine::GameObject* row = Ui().Find("Root/OrderBG/imgOrderBG");
    ASSERT_EQ(row->GetTransform().ChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& slot = row->GetTransform().GetChild(i)->gameObject();
        for (const char* child : {"btnAdd", "btnLock", "btnLock/Text", "imgOrder", "imgNum", "imgNum/txtNum", "Finger"}) {
            EXPECT_NE(slot.Find(child), nullptr) << i << " " << child;
        }
    }
    // The camera is not part of the window itself; it is looked up from two levels above it.
    EXPECT_NE(Ui().GetTransform().Parent()->Parent()->Find("UICamera"), nullptr);
}

} // namespace
