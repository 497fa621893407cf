// Levels and counts read back from the save at start-up: a value outside its range is used
// clamped, logged once and left in the save until it next changes; counts never overflow.

#include "core/GameReset.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"
#include "factory/FactoryMgr.h"
#include "game/Launch.h"
#include "model/PlayerProgress.h"
#include "refdata/RefFloorLevel.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/FloorView.h"
#include "scene/MeltInfo.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "scene/TracmcarInfo.h"
#include "support/GameTest.h"
#include "ui/BattleWindow.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int INT_TOP = std::numeric_limits<int>::max();
const char* const SWORD_INGOTS = "Floor(Clone)_Sword_GetNum";

class StoredValues : public GameTest {
protected:
    /// A fresh game whose save holds `values`, started the way the program starts it.
    void StartWith(const std::vector<std::pair<std::string, int>>& values)
    {
        // The new store must be in place before the values are written, and the values before
        // Launch is added, because start-up is what reads them.
        GameReset::ResetAll();
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        for (const auto& [key, value] : values) {
            LocalSave::SetInt(key, value);
        }
        // Cleared just before Launch, so that StoredWarnings() finds only what this start logged
        // and not the messages of an earlier row in the table test.
        m_log.Clear();
        Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
        Run(1);
    }
    /// Warnings about stored values (start-up may warn of other things, such as a missing camera).
    std::vector<std::string> StoredWarnings() const
    {
        // Warnings are picked by the start of their text, so the game's wording must keep it: the
        // table test needs it to find its warning, and the last test takes an empty result to mean
        // that none was given.
        std::vector<std::string> found;
        for (const std::string& text : m_log.Texts(engine::LogLevel::Warning)) {
            if (text.starts_with("Stored ")) {
                found.push_back(text);
            }
        }
        return found;
    }
    // Each call looks the object up anew, so it reaches the game of the latest StartWith(), which
    // must come first.
    static FactoryView& View() { return *FactoryViewMgr::Instance().currentFactoryView(); }
    static FloorInfo& Floor(int id) { return *FactoryMgr::Instance().GetCurrentFactoryInfo()->GetFloorInfoFromID(id); }
    static FloorView& SwordView() { return *View().GetFloorViewWithFloorID(0); }
};

} // namespace

TEST_F(StoredValues, LevelsAndCountsOutsideTheirRangeAreClampedWithOneWarningAndKeptInTheSave)
{
    struct Case {
        const char* key;
        int stored;
        int used;
        // A function rather than a number, because the live value can only be read once
        // StartWith() has run for the row.
        std::function<int()> value;
    };
    const std::function<int()> axe = [] { return Floor(1).level(); };
    const std::function<int()> mine = [] { return View().mineInfo()->level(); };
    const std::function<int()> miners = [] { return View().mineInfo()->minerLevel(); };
    const std::function<int()> fleet = [] { return View().tracmcarInfo()->level(); };
    const std::function<int()> furnace = [] { return View().meltingInfo()->level(); };
    const std::function<int()> stock = [] { return View().meltingInfo()->meltInfo()->Num(); };
    const std::function<int()> player = [] { return PlayerProgress::Instance().Level(); };
    const std::function<int()> ingots = [] { return SwordView().getnum(); };
    // The lower ends differ: the axe floor's -1 becomes 0, while the mine, the minecars and the
    // player stop at 1, so the fleet's -4 becomes 1.
    const Case cases[] = {
        {"Floor_Axe", 25, 20, axe},
        {"Floor_Axe", -1, 0, axe},
        {"Mine", INT_TOP, 3, mine},
        {"Mine", 0, 1, mine},
        {"MinerLevel", 99, 20, miners},
        {"Minecar", INT_TOP, 20, fleet},
        {"Minecar", -4, 1, fleet},
        {"MeltingLevel", 11, 10, furnace},
        {"MeltingNum", -3, 0, stock},
        {"Level", INT_TOP, PlayerProgress::MAX_LEVEL, player},
        {"Level", 0, 1, player},
        {SWORD_INGOTS, -2, 0, ingots},
    };
    for (const Case& c : cases) {
        const std::string shown = std::string(c.key) + " = " + std::to_string(c.stored);
        // Floor_Sword = 1 is in range and adds no warning of its own. For the first row the one
        // warning begins "Stored Floor_Axe = 25 is outside " and ends "; using 20".
        StartWith({{"Floor_Sword", 1}, {c.key, c.stored}});
        EXPECT_EQ(c.value(), c.used) << shown;
        const std::vector<std::string> warnings = StoredWarnings();
        // Fatal, because the next lines index the first warning.
        ASSERT_EQ(warnings.size(), 1u) << shown;
        EXPECT_TRUE(warnings[0].starts_with("Stored " + shown + " is outside ")) << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with("; using " + std::to_string(c.used))) << warnings[0];
        // The fallback 12345 equals no stored value in the table, so a key dropped from the save
        // cannot pass for one left alone.
        EXPECT_EQ(LocalSave::GetInt(c.key, 12345), c.stored) << "left in the save: " << shown;
    }
}

TEST_F(StoredValues, AFloorStoredAboveTheTableForgesAndSellsAtItsTopLevel)
{
    StartWith({{"Floor_Sword", 25}});
    const RefFloorLevel& top = RefFloorLevel::cacheMap.At(20);
    EXPECT_EQ(Floor(0).level(), 20);
    EXPECT_EQ(Floor(0).needTime, top.NeedSpeed);
    EXPECT_EQ(Floor(0).gain, static_cast<double>(top.GetCoin));
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(StoredValues, AClampedLevelIsWrittenWhenItNextChanges)
{
    // The expected values tell a clamped start from a raw one: the axe goes from 0 to 1, where the
    // stored -1 would give 0, and the mine from 1 to 2, where the stored 0 would give 1.
    StartWith({{"Floor_Axe", -1}, {"Mine", 0}});
    Send::SendMsg(SendType::OnFloorUpgrade, {1});
    View().mineInfo()->Upgrade();
    EXPECT_EQ(LocalSave::GetInt("Floor_Axe", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("Mine", 0), 2);
}

TEST_F(StoredValues, CountsAtTheTopOfTheIntRangeStayThereInsteadOfOverflowing)
{
    // The last three values sit exactly on their upper limits, which count as in range, so no
    // warning is due.
    StartWith({{"Floor_Sword", 1}, {"MeltingNum", INT_TOP}, {SWORD_INGOTS, INT_TOP},
               {"Level", PlayerProgress::MAX_LEVEL}});
    EXPECT_TRUE(StoredWarnings().empty());

    View().meltingInfo()->Fresh();
    EXPECT_EQ(View().meltingInfo()->meltInfo()->Num(), INT_TOP);
    // The saved count is checked beside the live one, since a wrapped, negative number could
    // otherwise reach the save unnoticed.
    EXPECT_EQ(LocalSave::GetInt("MeltingNum", 0), INT_TOP);

    engine::GameObject* ingot = Eng().GetScene().CreateObject("Ingot");
    ingot->SetTag("Ore");
    SwordView().OnTriggerEnter(ingot);
    EXPECT_EQ(SwordView().getnum(), INT_TOP);
    EXPECT_EQ(LocalSave::GetInt(SWORD_INGOTS, 0), INT_TOP);

    // Twice the top level's span would be enough for another level if MAX_LEVEL did not hold; the
    // second of game time lets any such rise show.
    Send::SendMsg(SendType::AddEXP, {2.0f * PlayerProgress::ExpSpan(PlayerProgress::MAX_LEVEL)});
    RunSeconds(1.0f);
    EXPECT_EQ(PlayerProgress::Instance().Level(), PlayerProgress::MAX_LEVEL);
    EXPECT_EQ(LocalSave::GetInt("Level", 0), PlayerProgress::MAX_LEVEL);
}
