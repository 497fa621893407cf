/*
 * Drives the upgrade window inside a started game and checks its prices, locks, pictures and
 * payments against the game's own tables. StartGame stores the levels, launches the game, and then
 * attaches a message probe and an event file, so both record what happens after the start. A test
 * opens the window from the main screen, taps buttons, and compares the texts on the lines with
 * the saved levels, the coins, the messages heard and the events written. A derived class repeats
 * scrolling and tapping with pointer input at two frame times.
 */
#include "ui/UpgradeWindow.h"

#include "camera/CameraMgr.h"
#include "core/GameReset.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/Send.h"
#include "core/ShortNumber.h"
#include "core/ToolMgr.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "game/Launch.h"
#include "integration/ProgramTestFolder.h"
#include "refdata/RefFloorInfo.h"
#include "refdata/RefFloorLevel.h"
#include "scene/FactoryViewMgr.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "services/EventSink.h"
#include "services/SDKBundle.h"
#include "support/GameTest.h"
#include "ui/BattleWindow.h"
#include "ui/MsgTipWindow.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

/// Line positions in the window: the building table's order, which is BuildType's.
enum Line {
    // The values serve as BuildType values and, for the five floors, as indices into the expected
    // lists of the lock test. Reordering them would make LineObject look up the wrong building.
    Sword, Axe, Shield, Dagger, Ring,
    // Mine takes its value from BuildType and the rest count on from it. Lines below Mine belong
    // to the Building tab, the others to the Efficiency tab.
    Mine = static_cast<int>(BuildType::Mine), Miners, Minecar, Meltingfurnace
};

// Keeps each message with its payload in the order of arrival. A handler receives the payload
// without the message type, so every type needs its own method to record which one it was.
struct MessageProbe {
    std::vector<std::pair<SendType, Payload>> heard;
    void FloorUpgrade(const Payload& objs) { heard.emplace_back(SendType::OnFloorUpgrade, objs); }
    void EfficiencyUpgrade(const Payload& objs) { heard.emplace_back(SendType::OnEfficiencyUpgrade, objs); }
    void UpgradeCheck(const Payload& objs) { heard.emplace_back(SendType::FloorUpgradeCheck, objs); }
    void OtherWindowClose(const Payload& objs) { heard.emplace_back(SendType::OnOtherWindowClose, objs); }
    std::vector<SendType> Types() const
    {
        std::vector<SendType> types;
        for (const auto& [type, payload] : heard) {
            types.push_back(type);
        }
        return types;
    }
};

class UpgradeWindowTest : public GameTest {
protected:
    /// Starts the game on the stored keys `keys` (with `coins`), the main screen open.
    void StartGame(const std::vector<std::pair<std::string_view, int>>& keys, double coins = 0.0)
    {
        // The levels go into the save before Launch exists, so the game starts with them already
        // stored.
        for (const auto& [key, value] : keys) {
            LocalSave::SetInt(key, value);
        }
        Eng().GetScene().Instantiate(Eng().GetAssets().LoadPrefab("Prefab/Camera/Main Camera").get());
        Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
        // One frame is enough for Launch to bring up the main screen, which the next line confirms
        // before anything uses it.
        Run(1);
        ASSERT_NE(BattleWindow::Instance(), nullptr);
        CurrencyMgr::Instance().SetCoin(coins);
        // The event file and the probe are attached after the first frame, so the messages and
        // events of the start itself do not appear in what the tests compare.
        SDKBundle::SetEventSink(std::make_unique<EventSink>(m_folder.File("events.jsonl")));
        Send::RegisterMsg(SendType::OnFloorUpgrade, BroadcastCallBack::Bind(&m_probe, &MessageProbe::FloorUpgrade));
        Send::RegisterMsg(SendType::OnEfficiencyUpgrade,
                          BroadcastCallBack::Bind(&m_probe, &MessageProbe::EfficiencyUpgrade));
        Send::RegisterMsg(SendType::FloorUpgradeCheck, BroadcastCallBack::Bind(&m_probe, &MessageProbe::UpgradeCheck));
        Send::RegisterMsg(SendType::OnOtherWindowClose,
                          BroadcastCallBack::Bind(&m_probe, &MessageProbe::OtherWindowClose));
    }
    /// Taps the main screen's UPGRADE button and lets the opening animation end.
    UpgradeWindow& OpenFromMainScreen(float dt = 1.0f / 60.0f)
    {
        BattleWindow::Instance()->gameObject().Find("Root/btnUpgrade")->GetComponent<engine::Button>()->Click();
        RunSeconds(0.5f, dt);
        return *UpgradeWindow::Instance();
    }
    // The probe is a member and goes away with the test, so its handlers must leave the bus first.
    // Each Bind names the same object and method as in StartGame; a type registered there needs
    // its counterpart here.
    ~UpgradeWindowTest() override
    {
        Send::UnregisterMsg(SendType::OnFloorUpgrade, BroadcastCallBack::Bind(&m_probe, &MessageProbe::FloorUpgrade));
        Send::UnregisterMsg(SendType::OnEfficiencyUpgrade,
                            BroadcastCallBack::Bind(&m_probe, &MessageProbe::EfficiencyUpgrade));
        Send::UnregisterMsg(SendType::FloorUpgradeCheck,
                            BroadcastCallBack::Bind(&m_probe, &MessageProbe::UpgradeCheck));
        Send::UnregisterMsg(SendType::OnOtherWindowClose,
                            BroadcastCallBack::Bind(&m_probe, &MessageProbe::OtherWindowClose));
    }

    static engine::GameObject& LineObject(Line line)
    {
        // The two tabs have separate scroll views, so the line decides which one to search. The
        // last part of the path is the building's name as ToString gives it.
        const char* scroll = line < Mine ? "Root/background/BuildScroll View/imgBuilding/Content/"
                                         : "Root/background/EffScroll View/imgEfficiency/Content/";
        const std::string name = ToString(static_cast<BuildType>(line));
        engine::GameObject* object = UpgradeWindow::Instance()->gameObject().Find(scroll + name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    static engine::GameObject& Part(Line line, const std::string& path) { return *LineObject(line).Find(path); }
    static std::string TextOf(Line line, const std::string& path)
    {
        return Part(line, path).GetComponent<engine::Text>()->GetText();
    }
    // Reads the part's own switch and ignores its parents, so a line can be checked while its tab
    // is hidden.
    static bool Shown(Line line, const std::string& path) { return Part(line, path).ActiveSelf(); }
    // Calls the button directly, without pointer or frame, so a tap works even on a line scrolled
    // out of view or on the hidden tab, and its effects can be checked right away.
    static void Tap(Line line, const std::string& button) { Part(line, button).GetComponent<engine::Button>()->Click(); }
    static std::string TipText()
    {
        return MsgTipWindow::Instance()->gameObject().Find("Root/imgBG/txtTitle")->GetComponent<engine::Text>()->GetText();
    }
    static int FloorLevelPrice(int level)
    {
        return FactoryMgr::Instance().GetCurrentFactoryInfo()->FindFloorLevel(level)->NeedCoin;
    }
    /// NeedCoin of the `k`-th floorinfo row of `type`.
    static int FloorInfoPrice(BuildType type, int k)
    {
        // k counts down on rows of the wanted type alone, because the right side of && is skipped
        // for other rows. With k = 3, three matching rows take it to 0 and the fourth is returned.
        // Row k holds the price of going from level k to k + 1, so row 0 is the price of building.
        for (const auto& [id, row] : FactoryMgr::Instance().GetCurrentFactoryInfo()->FloorInfoDic()) {
            if (row.buildType == type && k-- == 0) {
                return row.NeedCoin;
            }
        }
        // The failure is recorded here; the -1 merely lets the caller run on.
        ADD_FAILURE() << "no floorinfo row";
        return -1;
    }

    /// The analytics events written so far, "event key=value" each.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        std::istringstream lines(ProgramTestFolder::Read(m_folder.File("events.jsonl")));
        for (std::string line; std::getline(lines, line);) {
            // Each line of the file is a JSON object of its own. dump() writes a number without
            // quotes, which gives texts such as "Build Sword=1".
            const nlohmann::json event = nlohmann::json::parse(line);
            events.push_back(event["event"].get<std::string>() + " " + event["key"].get<std::string>() + "=" +
                             event["value"].dump());
        }
        return events;
    }

    MessageProbe m_probe;
    ProgramTestFolder m_folder;
};

TEST_F(UpgradeWindowTest, UpgradeButtonOpensTheBuildingTabAndHandsTheInputOver)
{
    StartGame({});
    BattleWindow& main = *BattleWindow::Instance();
    engine::GameObject* finger = main.gameObject().Find("Root/btnUpgrade/UpgradeFinger");
    ASSERT_NE(finger, nullptr);
    // The finger is switched on by hand, so that finding it off after the opening proves the
    // window's opening hid it.
    finger->SetActive(true);
    // Clearing the log here ties the "inter" entry checked below to the opening and not to the
    // start of the game.
    m_log.Clear();

    UpgradeWindow& window = OpenFromMainScreen();
    EXPECT_TRUE(window.hasOpen);
    EXPECT_FALSE(main.IsOnBattle());
    EXPECT_FALSE(finger->ActiveSelf());
    EXPECT_TRUE(m_log.Contains("inter"));
    EXPECT_TRUE(window.BuildingShown());
    EXPECT_FALSE(window.EfficiencyShown());
    EXPECT_EQ(window.LineCount(), static_cast<int>(BUILD_TYPE_NAMES.size()));

    const ToolMgr& tools = ToolMgr::Instance();
    // Graphic is the common type under which both the button pictures and their texts are found,
    // so one helper reads either colour.
    const auto colour = [&](const char* path) {
        return window.gameObject().Find(path)->GetComponent<engine::Graphic>()->GetColor();
    };
    EXPECT_EQ(colour("Root/background/btnBuilding"), tools.HexToColor("#FFFFFF"));
    EXPECT_EQ(colour("Root/background/btnEfficiency"), tools.HexToColor("#424C5E"));
    EXPECT_EQ(colour("Root/background/btnBuilding/Text"), tools.HexToColor("#424C5E"));
    EXPECT_EQ(colour("Root/background/btnEfficiency/Text"), tools.HexToColor("#A1ACC6"));

    window.OnEfficiencyClick();
    EXPECT_TRUE(window.EfficiencyShown());
    EXPECT_FALSE(window.BuildingShown());
    EXPECT_EQ(colour("Root/background/btnEfficiency"), tools.HexToColor("#FFFFFF"));
    EXPECT_EQ(colour("Root/background/btnBuilding/Text"), tools.HexToColor("#A1ACC6"));

    window.gameObject().Find("Root/background/btnClose")->GetComponent<engine::Button>()->Click();
    // The list must match exactly, so opening the window and changing tabs sent none of the four
    // messages the probe listens to.
    EXPECT_EQ(m_probe.Types(), std::vector<SendType>{SendType::OnOtherWindowClose});
    EXPECT_TRUE(main.IsOnBattle());
    EXPECT_FALSE(window.hasOpen);

    // The window was closed on the Efficiency tab, so this opening would show that tab if the
    // choice were kept.
    OpenFromMainScreen();
    EXPECT_TRUE(window.BuildingShown()) << "every opening starts on the Building tab";
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty()) << m_log.Texts(engine::LogLevel::Error).front();
}

TEST_F(UpgradeWindowTest, FloorLinesLockUntilTheFloorsBeforeThemExist)
{
    struct Case {
        std::vector<std::pair<std::string_view, int>> floors;
        std::vector<bool> locked;  // Sword ... Ring
        std::vector<bool> build;   // build button shown
    };
    // A line unlocks when as many floors stand as there are lines before it: one floor opens Axe,
    // two open Shield. Levels do not count, since Sword at level 3 is still one floor. A locked
    // line shows its build button as well, under the lock.
    const Case cases[] = {
        {{}, {false, true, true, true, true}, {true, true, true, true, true}},
        {{{"Floor_Sword", 1}}, {false, false, true, true, true}, {false, true, true, true, true}},
        {{{"Floor_Sword", 3}, {"Floor_Axe", 1}}, {false, false, false, true, true}, {false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        // Each case needs a game of its own. The reset comes first, then the asset folder is set
        // and an empty preference store is put in, so no floor from the previous case remains when
        // StartGame writes its keys.
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        StartGame(c.floors);
        OpenFromMainScreen();
        for (int line = Sword; line <= Ring; ++line) {
            const Line l = static_cast<Line>(line);
            SCOPED_TRACE(testing::Message() << "line " << line << " with " << c.floors.size() << " floors");
            EXPECT_EQ(Shown(l, "imgLock"), c.locked[line]);
            EXPECT_EQ(Shown(l, "btnBuild"), c.build[line]);
            EXPECT_EQ(Shown(l, "btnUpgrade"), !c.build[line]);
        }
    }
    // The texts belong to the last case: Sword at level 3 shows row 3, the step to level 4, and
    // Shield, not built yet, shows row 0.
    EXPECT_EQ(TextOf(Sword, "btnUpgrade/txtCoin"), std::to_string(FloorInfoPrice(BuildType::Sword, 3)));
    EXPECT_EQ(TextOf(Shield, "btnBuild/txtCoin"), std::to_string(FloorInfoPrice(BuildType::Shield, 0)));
}

TEST_F(UpgradeWindowTest, FreshInstallBuildsTheSwordFloorForNothingAndClosesForTheTutorial)
{
    StartGame({});
    UpgradeWindow& window = OpenFromMainScreen();
    // The first floor costs nothing, so a new player with no coins can build it; the coins are
    // checked to be 0 again after the tap.
    EXPECT_EQ(TextOf(Sword, "btnBuild/txtCoin"), "0");
    EXPECT_FALSE(Shown(Sword, "imgLock"));
    EXPECT_TRUE(Shown(Sword, "imgWeapon/imgWeapon")) << "the overlay marks a floor not built yet";
    EXPECT_EQ(TextOf(Sword, "LV"), "Level 0");
    ASSERT_TRUE(FactoryViewMgr::Instance().isOnTeach());

    Tap(Sword, "btnBuild");
    EXPECT_EQ(LocalSave::GetInt("Floor_Sword", -1), 1);
    EXPECT_EQ(FactoryViewMgr::Instance().GetGetCurrentFloorCount(), 1) << "the floor stands in the yard";
    EXPECT_TRUE(CameraMgr::Instance().IsChange()) << "the camera glides to the new floor";
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0);
    // The order counts: the floor is announced first and the window closes after it, so listeners
    // hear of the new floor while the closing is still to come.
    ASSERT_EQ(m_probe.Types(), (std::vector<SendType>{SendType::OnFloorUpgrade, SendType::OnOtherWindowClose}));
    EXPECT_EQ(std::get<int>(m_probe.heard[0].second[0]), 0);
    EXPECT_FALSE(window.hasOpen) << "the tutorial closes the window after the first floor";
    EXPECT_TRUE(BattleWindow::Instance()->IsOnBattle());
    EXPECT_EQ(Events(), std::vector<std::string>{"Build Sword=1"});

    OpenFromMainScreen();
    EXPECT_FALSE(Shown(Axe, "imgLock")) << "one floor opens the Axe line";
    EXPECT_TRUE(Shown(Sword, "btnUpgrade"));
    EXPECT_EQ(TextOf(Sword, "LV"), "Level 1");
    EXPECT_EQ(TextOf(Sword, "txtPrice"), std::to_string(FactoryMgr::Instance().GetFloorCoin(1)));
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty()) << m_log.Texts(engine::LogLevel::Error).front();
}

TEST_F(UpgradeWindowTest, BuildingWithTooFewCoinsOnlyShowsTheTip)
{
    // The tutorial is stored as finished. With it running, the window would close after the first
    // floor built, as in the test above, and the last checks here could not be made.
    StartGame({{"Floor_Sword", 1}, {FactoryViewMgr::ISONTEACH, 0}}, 10.0);
    UpgradeWindow& window = OpenFromMainScreen();
    // Guards the test against a change in the tables: if ten coins could pay for the axe floor,
    // the tap would build it.
    ASSERT_GT(FloorInfoPrice(BuildType::Axe, 0), 10);
    Tap(Axe, "btnBuild");
    EXPECT_EQ(TipText(), "Not Much Money");
    // The fallback of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(LocalSave::GetInt("Floor_Axe", -1), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 10.0);
    EXPECT_TRUE(m_probe.heard.empty());
    EXPECT_TRUE(window.hasOpen);

    // The price plus 5 must leave exactly 5, which shows that the whole price was taken, and taken
    // once.
    CurrencyMgr::Instance().SetCoin(FloorInfoPrice(BuildType::Axe, 0) + 5.0);
    Tap(Axe, "btnBuild");
    EXPECT_EQ(LocalSave::GetInt("Floor_Axe", -1), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 5.0);
    EXPECT_TRUE(window.hasOpen) << "after the tutorial the window stays open";
    // The tap was on the Axe line, yet the Shield line has lost its lock, while Dagger still waits
    // for a third floor.
    EXPECT_FALSE(Shown(Shield, "imgLock")) << "the whole window was refreshed";
    EXPECT_TRUE(Shown(Dagger, "imgLock"));
}

TEST_F(UpgradeWindowTest, ProductionBuildingPricesComeFromTheirOwnFloorLevelRows)
{
    struct Case {
        std::string_view key;
        int level;
        Line line;
        int priceRow;
    };
    // The price row is not simply the level, so each case spells it out: the furnace uses row 3 at
    // level 3 but row 6 at level 5, and the mine uses row 10 at level 2.
    const Case cases[] = {
        {MeltingInfo::MELTINGLEVEL, 3, Meltingfurnace, 3},
        {MeltingInfo::MELTINGLEVEL, 5, Meltingfurnace, 6},
        {MineInfo::MINELEVEL, 2, Mine, 10},
        {MineInfo::MINERLEVEL, 4, Miners, 4},
    };
    StartGame({{"Floor_Sword", 1}});
    UpgradeWindow& window = OpenFromMainScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.level));
        // The level is written straight into the save, past the game's own upgrade path, so the
        // lines show it after Fresh() reads it again.
        LocalSave::SetInt(c.key, c.level);
        window.Fresh();
        EXPECT_EQ(window.Line(c.line)->needMoney(), FloorLevelPrice(c.priceRow));
        EXPECT_EQ(TextOf(c.line, "btnUpgrade/txtCoin"), std::to_string(FloorLevelPrice(c.priceRow)));
        EXPECT_EQ(TextOf(c.line, "LV"), "Level " + std::to_string(c.level));
    }
    EXPECT_EQ(TextOf(Mine, "txtEff"), std::to_string(FactoryViewMgr::Instance().GetMineNum()));
    EXPECT_FALSE(TextOf(Miners, "txtEff").empty());
    // The miners' value ends in "s" for seconds, while the mine and the minecar show plain counts.
    EXPECT_EQ(TextOf(Miners, "txtEff").back(), 's');
    EXPECT_EQ(TextOf(Minecar, "txtEff"), std::to_string(FactoryViewMgr::Instance().GetMinecarNum()));
}

TEST_F(UpgradeWindowTest, PriceButtonsShowAtOnceWhatTheCoinsCanPay)
{
    StartGame({{"Floor_Sword", 1}}, 33.0);
    UpgradeWindow& window = OpenFromMainScreen();
    const ToolMgr& tools = ToolMgr::Instance();
    const engine::Color dim = tools.HexToColor(UpgradeProxy::dimColor);
    const engine::Color warn = tools.HexToColor(UpgradeProxy::warnColor);
    struct Case {
        Line line;
        const char* button;
        int price;
    };
    const Case cases[] = {{Sword, "btnUpgrade", FloorInfoPrice(BuildType::Sword, 1)},
                          {Axe, "btnBuild", FloorInfoPrice(BuildType::Axe, 0)},
                          {Mine, "btnUpgrade", FloorLevelPrice(UpgradeProxy::TIER_LEVELS)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each price must lie above the starting coins, or the first half of the case would test
        // nothing.
        ASSERT_GT(c.price, 33) << "a price 33 coins cannot pay";
        const UpgradeProxy& line = *window.Line(c.line);
        // The colours are read anew at each call, so the same helpers serve before and after a
        // coin change.
        auto face = [&] { return Part(c.line, c.button).GetComponent<engine::Image>()->GetColor(); };
        auto priceColor = [&] {
            return Part(c.line, std::string(c.button) + "/txtCoin").GetComponent<engine::Text>()->GetColor();
        };
        CurrencyMgr::Instance().SetCoin(33.0);
        EXPECT_FALSE(line.Affordable());
        EXPECT_EQ(face(), dim);
        EXPECT_EQ(priceColor(), warn);
        CurrencyMgr::Instance().SetCoin(c.price);  // no frame in between: the coin change itself
        EXPECT_TRUE(line.Affordable());
        EXPECT_NE(face(), dim);
        EXPECT_NE(priceColor(), warn);
        // Together with the exact price above, this fixes the limit: coins equal to the price are
        // enough, one less is not.
        CurrencyMgr::Instance().SetCoin(c.price - 1.0);
        EXPECT_EQ(face(), dim) << "one coin short";
    }
    // Dimming a button does not switch it off: the tap still reaches the line, which answers with
    // the tip.
    CurrencyMgr::Instance().SetCoin(33.0);
    Tap(Sword, "btnUpgrade");
    EXPECT_EQ(TipText(), "Not Much Money") << "a tap on what cannot be paid still says so";
}

TEST_F(UpgradeWindowTest, TopLevelShowsMaxWithoutACoinAndUndimmed)
{
    StartGame({{"Floor_Sword", 20}}, 0.0);
    UpgradeWindow& window = OpenFromMainScreen();
    EXPECT_EQ(TextOf(Sword, "btnUpgrade/txtCoin"), "MAX");
    EXPECT_FALSE(Shown(Sword, "btnUpgrade/imgCoin"));
    // At the top level the line is not affordable and still not dimmed, so the dim colour cannot
    // follow from Affordable() alone; the highest level has to be considered as well.
    EXPECT_FALSE(window.Line(Sword)->Affordable()) << "nothing to pay";
    EXPECT_NE(Part(Sword, "btnUpgrade").GetComponent<engine::Image>()->GetColor(),
              ToolMgr::Instance().HexToColor(UpgradeProxy::dimColor));
    EXPECT_TRUE(Shown(Axe, "btnBuild/imgCoin")) << "a price keeps its coin";
}

TEST_F(UpgradeWindowTest, TierBarAndStarsFollowTheLevel)
{
    struct Case {
        int level;
        size_t lit;
        float fill;
        const char* price;  // nullptr: the next step's price
    };
    // Five levels make a star and the bar shows the rest. Level 13 gives 13 / 5 = 2 stars and a
    // remainder of 3, so the bar stands at 3 / 5 = 0.6. At level 5 the bar starts again at 0, but
    // at level 20 it stays full, since no further tier follows.
    const Case cases[] = {
        {1, 0, 0.2f, nullptr}, {5, 1, 0.0f, nullptr}, {13, 2, 0.6f, nullptr}, {19, 3, 0.8f, nullptr}, {20, 4, 1.0f, "MAX"},
        {25, 4, 1.0f, "MAX"},  // a stored level past the table shows the level played, 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        StartGame({{"Floor_Sword", c.level}});
        UpgradeWindow& window = OpenFromMainScreen();
        const UpgradeProxy& line = *window.Line(Sword);
        ASSERT_EQ(line.starList().size(), 4u);
        const engine::Color lit = ToolMgr::Instance().HexToColor("#FFFFFF");
        const engine::Color grey = ToolMgr::Instance().HexToColor("#808080");
        for (size_t i = 0; i < line.starList().size(); ++i) {
            // The stars light up from the first one on, so with lit = 2 the stars 0 and 1 are
            // white and 2 and 3 are grey.
            EXPECT_EQ(line.starList()[i]->GetColor(), i < c.lit ? lit : grey) << "star " << i;
        }
        EXPECT_FLOAT_EQ(Part(Sword, "LV/imgProgress").GetComponent<engine::Image>()->FillAmount(), c.fill);
        // The price is expected in the short number format. The row index equals the level,
        // because row k is the step up from level k.
        const std::string price = c.price ? c.price : ShortNumber::Format(FloorInfoPrice(BuildType::Sword, c.level));
        EXPECT_EQ(TextOf(Sword, "btnUpgrade/txtCoin"), price);
        EXPECT_EQ(TextOf(Sword, "LV"), "Level " + std::to_string(std::min(c.level, 20)));
        // At levels 20 and 25 there need not be a next row. The conditions below read through the
        // pointer just when atTop is false.
        const RefFloorLevel* next = FactoryMgr::Instance().GetCurrentFactoryInfo()->FloorLevelDic().Find(c.level + 1);
        const bool atTop = c.price != nullptr;
        EXPECT_EQ(TextOf(Sword, "txtEff/txtNext"), atTop ? "" : "→" + NumberText::FormatFloat(next->NeedSpeed) + "s");
        EXPECT_EQ(TextOf(Sword, "txtPrice/txtNext"), atTop ? "" : "→" + std::to_string(next->GetCoin));
    }
}

TEST_F(UpgradeWindowTest, TheCoinsAreCheckedBeforeTheHighestLevel)
{
    // Both buildings start at their highest level with no coins, so each of the two reasons to
    // refuse an upgrade applies at once and the tip shows which is checked first.
    StartGame({{"Floor_Sword", 20}, {MineInfo::MINELEVEL, 3}});
    UpgradeWindow& window = OpenFromMainScreen();
    const int minePrice = window.Line(Mine)->needMoney();
    // The mine still has a price at its highest level, which is what lets the coin check fail
    // before the level check.
    ASSERT_GT(minePrice, 0);

    window.Line(Mine)->OnUpgradeClick();
    EXPECT_EQ(TipText(), "Not Much Money") << "too few coins at the top level";
    CurrencyMgr::Instance().SetCoin(minePrice);
    window.Line(Mine)->OnUpgradeClick();
    EXPECT_EQ(TipText(), "Level is Max");
    Tap(Sword, "btnUpgrade");
    EXPECT_EQ(TipText(), "Level is Max");

    // Neither refusal may leave a trace: coins, levels, messages and events are all as before the
    // taps.
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), minePrice);
    EXPECT_EQ(LocalSave::GetInt(MineInfo::MINELEVEL, -1), 3);
    EXPECT_EQ(LocalSave::GetInt("Floor_Sword", -1), 20);
    EXPECT_TRUE(m_probe.heard.empty());
    EXPECT_TRUE(Events().empty());
}

TEST_F(UpgradeWindowTest, UpgradesPayAndRaiseThroughTheBus)
{
    // Level 4 is chosen because the next step completes the first tier, so a single upgrade also
    // has to light the first star.
    StartGame({{"Floor_Sword", 4}}, 100000.0);
    UpgradeWindow& window = OpenFromMainScreen();
    const int floorPrice = FloorInfoPrice(BuildType::Sword, 4);
    Tap(Sword, "btnUpgrade");
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 100000.0 - floorPrice);
    EXPECT_EQ(LocalSave::GetInt("Floor_Sword", -1), 5);
    // A floor upgrade sends two messages in this order. The second carries the building and the
    // level reached, here 5, so the save must already be raised when it goes out.
    ASSERT_EQ(m_probe.Types(), (std::vector<SendType>{SendType::OnFloorUpgrade, SendType::FloorUpgradeCheck}));
    EXPECT_EQ(std::get<int>(m_probe.heard[0].second[0]), 0);
    EXPECT_EQ(std::get<BuildType>(m_probe.heard[1].second[0]), BuildType::Sword);
    EXPECT_EQ(std::get<int>(m_probe.heard[1].second[1]), 5);
    EXPECT_EQ(TextOf(Sword, "LV"), "Level 5");
    EXPECT_EQ(TextOf(Sword, "btnUpgrade/txtCoin"), std::to_string(FloorInfoPrice(BuildType::Sword, 5)));
    EXPECT_EQ(window.Line(Sword)->starList()[0]->GetColor(), ToolMgr::Instance().HexToColor("#FFFFFF"));
    EXPECT_EQ(Events(), std::vector<std::string>{"LevelUp Sword=5"});

    // Emptying the probe lets the next check name just the messages of the miners' upgrade.
    m_probe.heard.clear();
    const double before = CurrencyMgr::Instance().Coin();
    // The price is read before the tap, because the line shows the price of the following step
    // afterwards.
    const int minerPrice = window.Line(Miners)->needMoney();
    window.OnEfficiencyClick();
    Tap(Miners, "btnUpgrade");
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), before - minerPrice);
    EXPECT_EQ(LocalSave::GetInt(MineInfo::MINERLEVEL, -1), 2);
    // Raising a production building sends one message, without the level check that follows a
    // floor upgrade.
    ASSERT_EQ(m_probe.Types(), std::vector<SendType>{SendType::OnEfficiencyUpgrade});
    EXPECT_EQ(std::get<BuildType>(m_probe.heard[0].second[0]), BuildType::Miners);
    EXPECT_EQ(TextOf(Miners, "LV"), "Level 2");
    // The event file is not emptied in between as the probe is, so it still holds the sword's
    // entry first.
    EXPECT_EQ(Events(), (std::vector<std::string>{"LevelUp Sword=5", "LevelUp Miners=2"}));
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty()) << m_log.Texts(engine::LogLevel::Error).front();
}

TEST_F(UpgradeWindowTest, WeaponPicturesShowTheCurrentAndNextTier)
{
    struct Case {
        int level;
        const char* current;  // nullptr: as authored
        const char* next;     // nullptr: hidden
        bool overlay;
    };
    // A picture covers five levels: level 7 gives 7 / 5 + 1 = 2, so Sword-2 is shown with Sword-3
    // as the next one. From level 15 on the fourth picture is the last and the next one is hidden.
    // Level 0 has to come first, while the picture is still as authored.
    const Case cases[] = {
        {0, nullptr, "order/Sword-1", true},
        {7, "order/Sword-2", "order/Sword-3", false},
        {14, "order/Sword-3", "order/Sword-4", false},
        {15, "order/Sword-4", nullptr, false},
        {20, "order/Sword-4", nullptr, false},
    };
    StartGame({});
    UpgradeWindow& window = OpenFromMainScreen();
    engine::Image* weapon = Part(Sword, "imgWeapon").GetComponent<engine::Image>();
    // The path and colour are kept before the loop, while the floor is unbuilt, as the expected
    // values of the level 0 case.
    const std::string authored = weapon->SpritePath();
    const engine::Color authoredColour = weapon->GetColor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LocalSave::SetInt("Floor_Sword", c.level);
        // Refreshes this one line with its own table row, so the new level is picked up without
        // reopening the window.
        window.Line(Sword)->SetData(*FactoryMgr::Instance().GetCurrentFactoryInfo()->RefBuildDic().Find(BuildType::Sword));
        EXPECT_EQ(weapon->SpritePath(), c.current ? std::string("Atlas/UI/") + c.current : authored);
        EXPECT_EQ(weapon->GetColor(), c.current ? engine::COLOR_WHITE : authoredColour);
        EXPECT_EQ(Shown(Sword, "imgNextWeapon"), c.next != nullptr);
        if (c.next != nullptr) {
            EXPECT_EQ(Part(Sword, "imgNextWeapon").GetComponent<engine::Image>()->SpritePath(),
                      std::string("Atlas/UI/") + c.next);
        }
        EXPECT_EQ(Shown(Sword, "imgWeapon/imgWeapon"), c.overlay);
    }
}

TEST_F(UpgradeWindowTest, RefreshingALineKeepsOneCopyOfEachOfItsRows)
{
    StartGame({{"Floor_Sword", 2}});
    UpgradeWindow& window = OpenFromMainScreen();
    // The expected number of rows is counted in the table itself, so the test holds when the
    // tables gain or lose levels.
    size_t swordRows = 0;
    for (const auto& [id, row] : FactoryMgr::Instance().GetCurrentFactoryInfo()->FloorInfoDic()) {
        swordRows += row.buildType == BuildType::Sword ? 1 : 0;
    }
    // Refreshing many times, then changing tabs, would multiply the line's rows if a refresh added
    // to them instead of replacing them.
    for (int i = 0; i < 12; ++i) {
        window.Fresh();
    }
    window.OnEfficiencyClick();
    window.OnBuildingClick();
    const UpgradeProxy& line = *window.Line(Sword);
    ASSERT_EQ(line.floorInfoDic().Size(), swordRows);
    for (size_t k = 0; k < swordRows; ++k) {
        // The keys must run from 0 without gaps in table order, since a line finds the price of
        // its next step by its level.
        EXPECT_EQ(line.floorInfoDic().EntryAt(k).first, static_cast<int>(k));
        EXPECT_EQ(line.floorInfoDic().EntryAt(k).second->NeedCoin, FloorInfoPrice(BuildType::Sword, static_cast<int>(k)));
    }
    EXPECT_TRUE(window.Line(Mine)->floorInfoDic().Empty()) << "the shipped tables price the mine by level rows";
}

} // namespace

namespace {

// Sends events through the engine's input, unlike the direct button clicks of the base class, so
// hit testing, scrolling and the camera all take part. The Tap declared here hides the base
// class's Tap for lines.
class UpgradeWindowPointerTest : public UpgradeWindowTest, public ::testing::WithParamInterface<float> {
protected:
    /// Presses at `from`, moves to `to` in four frames and releases there (window pixels).
    void Drag(engine::Vec2 from, engine::Vec2 to)
    {
        engine::Input& input = Eng().GetInput();
        input.PointerDownAt(from);
        Run(1, GetParam());
        // The steps end at 1/4, 2/4, 3/4 and 4/4 of the way, each with a frame of its own, so the
        // pointer is already at the target when it is released.
        for (int i = 1; i <= 4; ++i) {
            input.PointerMoveTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
            Run(1, GetParam());
        }
        input.PointerUpAt(to);
        Run(1, GetParam());
    }
    void Tap(engine::Vec2 at)
    {
        engine::Input& input = Eng().GetInput();
        input.PointerDownAt(at);
        Run(1, GetParam());
        input.PointerUpAt(at);
        Run(1, GetParam());
    }
    static engine::Vec2 CentreOf(engine::GameObject& object)
    {
        return object.GetComponent<engine::UIRect>()->ScreenCenter();
    }
};

TEST_P(UpgradeWindowPointerTest, AScrollDragMovesTheLinesAndNeverPansTheCamera)
{
    StartGame({});
    RunSeconds(0.5f, GetParam());  // the loading screen fades out
    Tap(CentreOf(*BattleWindow::Instance()->gameObject().Find("Root/btnUpgrade")));
    RunSeconds(0.5f, GetParam());
    UpgradeWindow* window = UpgradeWindow::Instance();
    ASSERT_TRUE(window != nullptr && window->hasOpen);
    engine::ScrollRect* scroll =
        window->gameObject().Find("Root/background/BuildScroll View")->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // With nothing to scroll, the largest offset would be 0 and both offset checks below would
    // pass without any movement.
    ASSERT_GT(scroll->MaxOffset(), 0.0f) << "five lines do not fit the view";
    engine::Transform& camera = engine::Camera::Main()->transform();
    const engine::Vec3 cameraBefore = camera.Position();

    // Dragging upwards by two lines scrolls the list down as far as it goes; the offset must stop
    // exactly at its maximum.
    Drag(CentreOf(LineObject(Shield)), CentreOf(LineObject(Sword)));
    EXPECT_FLOAT_EQ(scroll->VerticalOffset(), scroll->MaxOffset());
    // The extra second gives a camera movement started by the drag time to show.
    RunSeconds(1.0f, GetParam());
    EXPECT_EQ(camera.Position(), cameraBefore);

    // The centres are read again after the first scroll, so the drag starts where the Axe line now
    // lies. Going down three lines brings the list back to its top.
    Drag(CentreOf(LineObject(Axe)), CentreOf(LineObject(Ring)));
    EXPECT_FLOAT_EQ(scroll->VerticalOffset(), 0.0f);
    // The first floor is free in a new game, so a drag taken for a tap on its button would have
    // built it and stored 1.
    EXPECT_EQ(LocalSave::GetInt("Floor_Sword", -1), 0) << "no drag pressed a build button";

    // The same button answers a plain tap, which shows that the drags were told apart from taps
    // and the button was within reach.
    Tap(CentreOf(Part(Sword, "btnBuild")));
    EXPECT_EQ(LocalSave::GetInt("Floor_Sword", -1), 1);
}

// Runs at 60 and 30 frames per second, because a drag spread over frames moves the list in steps
// whose timing depends on the frame time.
INSTANTIATE_TEST_SUITE_P(FrameTimes, UpgradeWindowPointerTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
