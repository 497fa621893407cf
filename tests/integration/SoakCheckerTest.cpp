/*
 * Runs the soak checker over a small made-up game and checks which rules it reports, when and how
 * often. The fixture owns the tray, weapon lists, save, coins and counts, and Look() packs them
 * into a sample that points back into the fixture, so a test changes one thing and has the checker
 * look again. Some tests pass a sample straight to Check; the frame tests call AfterFrame with
 * rising game times and let the checker fetch samples through its callback. Results are read from
 * the first breaches, the counts per rule, the report and the captured log.
 */
#include "app/SoakChecker.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "model/TrayGrid.h"
#include "model/WeaponInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rule = SoakChecker::Rule;

/// A small game as the checker sees it: a tray with a sword and an axe, a save, coins, a
/// built floor that sells a weapon at every look, counts well inside their limits. The
/// footprints are the shipped floor types' description.
struct SoakFixture {
    SoakFixture()
    {
        // Entering a weapon needs its footprint from the shipped data, so the asset root is set
        // before the weapons are added.
        engine::Engine::Instance().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
        grid.SpawnPosDicInit();
        Add(sword, 0);
        Add(axe, 3);
        store.Set("Coin", std::string("125.5"));
        store.Set("Level", 3);
        store.Set("EXP", 12.0f);
        store.Set("OrderId_0", std::string("101,3,16,114"));
        store.Set("OrderId_0GetNum", 1);
        // A key unknown to the game, whose kind the checker has to leave alone: the clean case
        // expects no breach with it present.
        store.Set("SomeoneElsesKey", 2.5f);
    }

    // A fatal assertion needs a function returning void and leaves only that function, so the
    // constructor carries on after a failed Add.
    void Add(const WeaponInfo& weapon, int column)
    {
        weapons.push_back(weapon);
        ASSERT_TRUE(grid.Enter(weapon, column));
    }

    /// The sample of the next look; each look sells one more weapon unless `selling` is off.
    SoakChecker::Sample Look()
    {
        // Taking a sample changes the fixture: with selling on, an extra call counts as an extra
        // sale.
        soldOrDelivered += selling ? 1 : 0;
        SoakChecker::Sample sample;
        sample.coins = coins;
        // The sample holds addresses, not copies, so it shows later changes to the fixture and
        // must not outlive it.
        sample.grid = &grid;
        sample.weapons = &weapons;
        sample.leaving = &leaving;
        sample.store = &store;
        sample.floorBuilt = floorBuilt;
        sample.soldOrDelivered = soldOrDelivered;
        sample.counts = counts;
        sample.objectOf = objectOf;
        return sample;
    }

    /// Takes `weapon` off the list; it keeps its cells, as one on its way to an order does.
    void LeaveTheList(const WeaponInfo& weapon)
    {
        // Pass the fixture's own sword or axe, not an element of weapons: the reference is read
        // again after the erase, when such an element would be gone or shifted.
        std::erase_if(weapons, [&weapon](const WeaponInfo& listed) { return listed.id == weapon.id; });
        leaving.push_back(weapon);
    }
    /// Empties the cells of `weapon`, as a recycled weapon does.
    void FreeCells(const WeaponInfo& weapon)
    {
        // May run again for the same weapon, as it does on each frame of the flight test after
        // 10.5 s; the list then holds nothing to erase.
        std::erase_if(leaving, [&weapon](const WeaponInfo& gone) { return gone.id == weapon.id; });
        grid.RemoveWeaponInfo(weapon.id);
    }

    SoakChecker Checker()
    {
        // The callback captures the fixture's address, so the fixture has to outlive the checker
        // and stay where it is.
        return SoakChecker(LIMITS, [this] { return Look(); });
    }

    // Largest values still allowed: 10 routines pass and 11 are a breach. The fixture's own counts
    // lie well below.
    static constexpr SoakChecker::Counts LIMITS{.routines = 10, .tweens = 10, .sceneObjects = 100, .idlePooled = 20};

    TrayGrid grid;
    std::vector<WeaponInfo> weapons;
    std::vector<WeaponInfo> leaving;
    // Id, floor type and level, in that order. The id is what the grid cells hold and what the
    // helpers compare.
    WeaponInfo sword{1, FloorType::Sword, 1};
    WeaponInfo axe{2, FloorType::Axe, 3};
    engine::MemoryPreferenceStore store;
    double coins = 125.5;
    bool floorBuilt = true;
    bool selling = true;
    long long soldOrDelivered = 0;
    SoakChecker::Counts counts{.routines = 4, .tweens = 1, .sceneObjects = 60, .idlePooled = 8};
    // Empty by default; the case with a shared object fills it in.
    std::function<const void*(int id)> objectOf;
};

/// The rules broken (first breaches, in order) after one check of the fixture as `breakIt` leaves it.
std::vector<Rule> RulesBrokenByOneLook(const std::function<void(SoakFixture&)>& breakIt)
{
    SoakFixture fixture;
    // The change is made before the only look, so the first breaches are exactly what it caused,
    // in the order the checker found them.
    breakIt(fixture);
    SoakChecker checker = fixture.Checker();
    checker.Check(fixture.Look(), 1.0);
    std::vector<Rule> rules;
    for (const SoakChecker::Breach& breach : checker.FirstBreaches()) {
        rules.push_back(breach.rule);
    }
    return rules;
}

TEST(SoakChecker, NamesTheOneRuleEachBrokenFixtureBreaks)
{
    struct Case {
        const char* name;
        std::function<void(SoakFixture&)> breakIt;
        std::vector<Rule> broken;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A case makes its change to an otherwise clean fixture. Tray faults of different sorts all
    // fall under TrayGrid: missing cells, extra cells, a weapon listed twice, an empty entry, or
    // one address returned for both ids. Edge values with an empty list must pass, such as 0 coins
    // or 10 routines. The coins have to be stored as text that reads as a finite number, so 12abc,
    // inf and a plain int 12 all break StoredKinds.
    const Case cases[] = {
        {"clean", [](SoakFixture&) {}, {}},
        {"grid model wiped while the list keeps its weapons", [](SoakFixture& f) { f.grid = TrayGrid(); },
         {Rule::TrayGrid}},
        {"listed weapon that never entered the grid",
         [](SoakFixture& f) { f.weapons.emplace_back(3, FloorType::Ring, 0); },
         {Rule::TrayGrid}},
        {"listed weapon missing one of its cells",
         [](SoakFixture& f) { f.grid.posInfoDic[0][static_cast<size_t>(TrayGrid::ROW_COUNT - 1)] = TrayGrid::NO_WEAPON; },
         {Rule::TrayGrid}},
        {"listed weapon covering a cell too many",
         [](SoakFixture& f) { f.grid.posInfoDic[7][static_cast<size_t>(TrayGrid::ROW_COUNT - 1)] = f.sword.id; },
         {Rule::TrayGrid}},
        {"weapon listed twice", [](SoakFixture& f) { f.weapons.push_back(f.axe); }, {Rule::TrayGrid}},
        {"empty list entry", [](SoakFixture& f) { f.weapons.emplace_back(TrayGrid::NO_WEAPON, FloorType::Sword, 0); },
         {Rule::TrayGrid}},
        {"two weapons shown by one object",
         [](SoakFixture& f) { f.objectOf = [&f](int) -> const void* { return &f; }; }, {Rule::TrayGrid}},
        {"negative coins", [](SoakFixture& f) { f.coins = -0.5; }, {Rule::Coins}},
        {"coins not a number", [nan](SoakFixture& f) { f.coins = nan; }, {Rule::Coins}},
        {"infinite coins", [infinity](SoakFixture& f) { f.coins = infinity; }, {Rule::Coins}},
        {"zero coins", [](SoakFixture& f) { f.coins = 0.0; }, {}},
        {"int key stored as text", [](SoakFixture& f) { f.store.Set("Level", std::string("3")); }, {Rule::StoredKinds}},
        {"float key stored as int", [](SoakFixture& f) { f.store.Set("EXP", 12); }, {Rule::StoredKinds}},
        {"slot count stored as float", [](SoakFixture& f) { f.store.Set("OrderId_0GetNum", 1.0f); },
         {Rule::StoredKinds}},
        {"coin text not a number", [](SoakFixture& f) { f.store.Set("Coin", std::string("12abc")); },
         {Rule::StoredKinds}},
        {"coin text infinite", [](SoakFixture& f) { f.store.Set("Coin", std::string("inf")); }, {Rule::StoredKinds}},
        {"coin stored as int", [](SoakFixture& f) { f.store.Set("Coin", 12); }, {Rule::StoredKinds}},
        {"routines above the limit", [](SoakFixture& f) { f.counts.routines = 11; }, {Rule::Routines}},
        {"routines at the limit", [](SoakFixture& f) { f.counts.routines = 10; }, {}},
        {"tweens above the limit", [](SoakFixture& f) { f.counts.tweens = 11; }, {Rule::Tweens}},
        {"scene objects above the limit", [](SoakFixture& f) { f.counts.sceneObjects = 101; }, {Rule::SceneObjects}},
        {"idle pooled objects above the limit", [](SoakFixture& f) { f.counts.idlePooled = 21; }, {Rule::IdlePooled}},
        {"two rules at once",
         [](SoakFixture& f) {
             // Both faults are seen in one look; finding the first must not end it, and coins are
             // reported ahead of tweens.
             f.coins = -1.0;
             f.counts.tweens = 50;
         },
         {Rule::Coins, Rule::Tweens}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps error lines of earlier cases out of the count, which
        // must be one line per broken rule.
        engine::LogCapture log;
        EXPECT_EQ(RulesBrokenByOneLook(c.breakIt), c.broken) << c.name;
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), c.broken.size()) << c.name;
    }
}

TEST(SoakChecker, AClosedMainScreenLeavesTheTrayUnchecked)
{
    SoakFixture fixture;
    // An empty entry breaks TrayGrid when the tray is checked, so a clean result shows that the
    // check was skipped.
    fixture.weapons.emplace_back(TrayGrid::NO_WEAPON, FloorType::Sword, 0);
    SoakChecker checker = fixture.Checker();
    SoakChecker::Sample sample = fixture.Look();
    // Null pointers for the grid and the list are how a sample says that the main screen is
    // closed.
    sample.grid = nullptr;
    sample.weapons = nullptr;
    checker.Check(sample, 1.0);
    EXPECT_TRUE(checker.Clean());
}

TEST(SoakChecker, LogsOneLinePerRuleAndCountsTheRest)
{
    engine::LogCapture log;
    SoakFixture fixture;
    fixture.coins = -3.0;
    SoakChecker checker = fixture.Checker();
    for (int second = 1; second <= 5; ++second) {
        // The looks fall at 3661 to 3665 s. All five break the rule, but only the first, at
        // 1:01:01, is kept as a breach and logged.
        checker.Check(fixture.Look(), 3600.0 + 60.0 + second);
    }
    EXPECT_EQ(checker.BreachCount(Rule::Coins), 5);
    ASSERT_EQ(checker.FirstBreaches().size(), 1U);
    EXPECT_DOUBLE_EQ(checker.FirstBreaches()[0].gameTime, 3661.0);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Soak fault at game time 1:01:01 (3661 s), coins: the coins are -3"});
    EXPECT_NE(checker.Report().find("rules broken: coins in 5 looks from 1:01:01"), std::string::npos)
        << checker.Report();
}

TEST(SoakChecker, CountsALookThatBreaksARuleTwiceOnce)
{
    engine::LogCapture log;
    SoakFixture fixture;
    // Initialising again empties the cells while both weapons stay listed, so one look meets two
    // faults of the same rule. Three looks must count 3, not 6.
    fixture.grid.SpawnPosDicInit();
    SoakChecker checker = fixture.Checker();
    for (int second = 1; second <= 3; ++second) {
        checker.Check(fixture.Look(), second);
    }
    EXPECT_EQ(checker.BreachCount(Rule::TrayGrid), 3) << "both listed weapons lost their cells";
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1U);
}

// The parameter is the length of a frame in seconds, so these tests run once for each frame time
// listed at the end.
class SoakCheckerFrames : public ::testing::TestWithParam<double> {
protected:
    /// Runs the frames of GetParam() seconds after game time `from` up to `to`, calling
    /// `everyFrame` with the game time before each frame's check.
    static void RunFrames(SoakChecker& checker, double from, double to,
                          const std::function<void(double)>& everyFrame = {})
    {
        const double dt = GetParam();
        // Starts one frame after `from`, so calls that follow on from each other neither repeat
        // nor skip a frame: from 600 s at 1/60 s the first is frame 36001. Rounding absorbs a
        // division that lands slightly beside the whole number.
        const long long first = std::llround(from / dt) + 1;
        // Times are multiplied out from the frame number, not summed, so no error builds up over
        // long runs. The small margin lets in a last frame that rounding puts just above `to`.
        for (long long frame = first; static_cast<double>(frame) * dt <= to + 1e-9; ++frame) {
            const double gameTime = static_cast<double>(frame) * dt;
            if (everyFrame) {
                // Changes made here are already visible to a look taken on the same frame.
                everyFrame(gameTime);
            }
            checker.AfterFrame(gameTime);
        }
    }
};

TEST_P(SoakCheckerFrames, LooksOnceAGameSecond)
{
    int looks = 0;
    SoakFixture fixture;
    SoakChecker checker(SoakFixture::LIMITS, [&] {
        ++looks;
        return fixture.Look();
    });
    RunFrames(checker, 0.0, 90.0);
    // 90 looks at either rate, although that is 5400 frames at 1/60 s and 2700 at 1/30 s.
    EXPECT_EQ(looks, 90);
    EXPECT_EQ(checker.Checks(), 90);
    EXPECT_TRUE(checker.Clean());
}

TEST_P(SoakCheckerFrames, AMinuteWithoutASaleOnceAFloorStandsIsAStall)
{
    engine::LogCapture log;
    SoakFixture fixture;
    fixture.floorBuilt = false;
    // Keeps the sold count at 0 for the whole test.
    fixture.selling = false;
    SoakChecker checker = fixture.Checker();
    // No floor for ten minutes: nothing to sell, no stall.
    RunFrames(checker, 0.0, 600.0);
    EXPECT_TRUE(checker.Clean());
    // The first look at a standing floor (second 601) starts the minute; 60 s later is still fine.
    fixture.floorBuilt = true;
    RunFrames(checker, 600.0, 661.5);
    EXPECT_TRUE(checker.Clean());
    // The look at 661 s was exactly 60 s after the start and passed; the one at 662 s is 61 s
    // after it and breaks the rule.
    RunFrames(checker, 661.5, 662.5);
    ASSERT_EQ(checker.FirstBreaches().size(), 1U);
    EXPECT_EQ(checker.FirstBreaches()[0].rule, Rule::Sales);
    // A look happens on a frame, which rounding can put one frame away from the whole second,
    // hence the tolerance.
    EXPECT_NEAR(checker.FirstBreaches()[0].gameTime, 662.0, GetParam() + 1e-9);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Soak fault at game time 0:11:02 (662 s), sales: no weapon sold or delivered "
                                       "since 0:10:01 (601 s), though a floor stands"});
    // Each further quiet minute counts once.
    RunFrames(checker, 662.5, 662.5 + 3 * 61.0);
    // After a breach the wait starts anew and again needs more than 60 s, so with looks a second
    // apart they come every 61 s: 662, 723, 784 and 845 s. The run ends at 845.5 s, which makes 4.
    EXPECT_EQ(checker.BreachCount(Rule::Sales), 4);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1U);
}

TEST_P(SoakCheckerFrames, ASaleEveryFiftySecondsKeepsTheGameGoing)
{
    SoakFixture fixture;
    // Sales are added by hand below; the automatic one at each look would hide a stall.
    fixture.selling = false;
    SoakChecker checker = fixture.Checker();
    // A gap of 50 s stays under the 60 s limit, so the wait restarts before it runs out, over 24
    // sales in 1200 s.
    double nextSale = 50.0;
    RunFrames(checker, 0.0, 1200.0, [&](double gameTime) {
        if (gameTime >= nextSale) {
            ++fixture.soldOrDelivered;
            nextSale += 50.0;
        }
    });
    EXPECT_TRUE(checker.Clean()) << checker.Report();
}

TEST_P(SoakCheckerFrames, AWeaponFliesToItsOrderButNeverStaysInTheGridOffTheList)
{
    // The sword leaves the list at 10 s; a flight frees its cells half a second later.
    auto leaveTheList = [](SoakFixture& fixture, double gameTime) {
        // Runs on each frame but acts once: after the sword is gone the axe is at the front, so
        // the id no longer matches.
        if (gameTime >= 10.0 && !fixture.weapons.empty() && fixture.weapons.front().id == fixture.sword.id) {
            fixture.LeaveTheList(fixture.sword);
        }
    };
    SoakFixture flying;
    SoakChecker flight = flying.Checker();
    RunFrames(flight, 0.0, 30.0, [&](double gameTime) {
        leaveTheList(flying, gameTime);
        // The look at 10 s finds the sword off the list with its cells still covered. By the look
        // at 11 s they are free, within the 2 s allowed, so nothing is reported.
        if (gameTime >= 10.5) {
            flying.FreeCells(flying.sword);
        }
    });
    EXPECT_TRUE(flight.Clean()) << flight.Report();

    // Never freed: first seen off the list at 10 s, reported once more than 2 s passed.
    SoakFixture stranded;
    SoakChecker checker = stranded.Checker();
    RunFrames(checker, 0.0, 30.0, [&](double gameTime) { leaveTheList(stranded, gameTime); });
    ASSERT_EQ(checker.FirstBreaches().size(), 1U);
    EXPECT_EQ(checker.FirstBreaches()[0].rule, Rule::TrayGrid);
    // The looks at 11 and 12 s are at most 2 s after the first sighting and pass; the one at 13 s
    // is the first beyond that.
    EXPECT_NEAR(checker.FirstBreaches()[0].gameTime, 13.0, GetParam() + 1e-9);
    EXPECT_NE(checker.FirstBreaches()[0].text.find("the Sword of level 1 has covered cells"), std::string::npos)
        << checker.FirstBreaches()[0].text;
}

TEST_P(SoakCheckerFrames, MarksTheResidentMemoryEveryGameHour)
{
    engine::LogCapture log;
    SoakFixture fixture;
    SoakChecker checker = fixture.Checker();
    RunFrames(checker, 0.0, 2.0 * 3600.0);
    // The marks fall at 3600 and 7200 s, so the second depends on the frame at the very end of the
    // run being included.
    ASSERT_EQ(checker.Memory().size(), 2U);
    EXPECT_EQ(checker.Memory()[0].hour, 1);
    EXPECT_EQ(checker.Memory()[1].hour, 2);
    // The reading is optional, so it is checked before the lines below take its value.
    ASSERT_TRUE(checker.Memory()[1].kilobytes.has_value());
    EXPECT_GT(*checker.Memory()[1].kilobytes, 0);
    EXPECT_EQ(log.Count("Soak: game hour 2, resident memory " + std::to_string(*checker.Memory()[1].kilobytes) + " kB"),
              1);
    // Memory is noted but is not a rule, so the report lists the hours and still finds no fault.
    EXPECT_NE(checker.Report().find("no fault found"), std::string::npos) << checker.Report();
    EXPECT_NE(checker.Report().find("hour 1 "), std::string::npos) << checker.Report();
}

// Neither 1/60 nor 1/30 has an exact binary value, so whole seconds and hours must be met despite
// rounding at both rates.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SoakCheckerFrames, ::testing::Values(1.0 / 60.0, 1.0 / 30.0));

} // namespace
