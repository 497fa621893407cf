// The factory model over the shipped tables: first start, building and levelling floors,
// selling, stored levels, and more than one factory.

#include "core/GameReset.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFloorLevel.h"
#include "refdata/RefFloorType.h"
#include "support/GameTest.h"

#include <memory>

#include <string>
#include <vector>

namespace {

/// Records the messages the model sends.
class Listener {
public:
    Listener()
    {
        // Registered on construction, so a test that wants to ignore earlier messages creates its
        // Listener after sending them.
        Send::RegisterMsg(SendType::OnFloorUnlock, BroadcastCallBack::Bind(this, &Listener::OnFloorUnlock));
        Send::RegisterMsg(SendType::FloorEarnCoin, BroadcastCallBack::Bind(this, &Listener::FloorEarnCoin));
    }
    void OnFloorUnlock(const Payload& objs)
    {
        ++unlocks;
        // The payload size is kept so a test can check that the message carries no arguments, not
        // just that it was sent.
        unlockPayloadSize = objs.size();
    }
    void FloorEarnCoin(const Payload& objs) { earnings.push_back(objs); }

    int unlocks = 0;
    size_t unlockPayloadSize = 0;
    std::vector<Payload> earnings;
};

class FactoryModel : public GameTest {
protected:
    // Loads the tables first, because the managers are built from them, and clears the log last so
    // that a test sees only messages logged after start-up. Init() reads the stored levels, so a
    // test that needs a saved value writes it to LocalSave before calling this.
    void Start()
    {
        RefDataMgr::Instance().InitBasic();
        CurrencyMgr::Instance().Init();
        FactoryMgr::Instance().Init();
        m_log.Clear();
    }
    static FactoryInfo& Current()
    {
        FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactoryInfo();
        EXPECT_NE(factory, nullptr);
        return *factory;
    }
    static FloorInfo& Floor(int id)
    {
        FloorInfo* floor = Current().GetFloorInfoFromID(id);
        EXPECT_NE(floor, nullptr);
        return *floor;
    }
    // Goes over the message bus instead of calling the floor, so each upgrade also exercises the
    // manager's registration; ClearStopsListening depends on that.
    static void Upgrade(int floorID) { Send::SendMsg(SendType::OnFloorUpgrade, {floorID}); }
    // Expected values come from the loaded table, so changing the numbers in the table doesn't
    // break the tests that compare with it.
    static const RefFloorLevel& Row(int level) { return RefFloorLevel::cacheMap.At(level); }
};

} // namespace

TEST_F(FactoryModel, FirstStartWritesDefaultsAndLocksEveryFloor)
{
    Start();

    EXPECT_EQ(FactoryMgr::Instance().currentFactoryID(), 1);
    EXPECT_EQ(LocalSave::GetInt("CurrentFactoryID", -1), 1);
    ASSERT_EQ(static_cast<int>(Current().FloorDic().Size()), RefFloorType::Count());
    for (const RefFloorType& type : RefFloorType::All()) {
        EXPECT_TRUE(LocalSave::HasKey("Floor_" + type.name)) << type.name;
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(LocalSave::GetInt("Floor_" + type.name, -1), 0) << type.name;
    }
    for (const auto& [id, floor] : Current().FloorDic()) {
        EXPECT_EQ(floor->level(), 0);
        EXPECT_EQ(floor->State(), FloorState::Lock);
        // Level 0 has a table row of its own, so an unbuilt floor already has a needTime.
        EXPECT_EQ(floor->needTime, Row(0).NeedSpeed);
        // TwoFactoriesAnswerOnlyForTheCurrentOne expects the index to be the id modulo
        // MaxFloorCount(); for the shipped ids the two are equal.
        EXPECT_EQ(floor->GetFloorIndex(), id);
    }
    EXPECT_FALSE(Current().IsUnlock());
    EXPECT_TRUE(m_log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(FactoryModel, BuildingAFloorUnlocksItOnceAndLevellingRaisesItsValues)
{
    Start();
    Listener listener;

    // The first upgrade takes the floor from level 0 to 1, which is the build. The two further
    // down go from 1 to 3 and must not announce an unlock again.
    Upgrade(1);
    EXPECT_EQ(listener.unlocks, 1);
    EXPECT_EQ(listener.unlockPayloadSize, 0u);
    EXPECT_EQ(Floor(1).level(), 1);
    EXPECT_EQ(Floor(1).State(), FloorState::Unlock);
    EXPECT_EQ(LocalSave::GetInt("Floor_Axe", -1), 1);

    Upgrade(1);
    Upgrade(1);
    EXPECT_EQ(listener.unlocks, 1) << "only the build sends OnFloorUnlock";
    EXPECT_EQ(Floor(1).level(), 3);
    EXPECT_EQ(FactoryMgr::Instance().GetFloorLevelFromID(1), 3);
    EXPECT_EQ(Floor(1).needTime, Row(3).NeedSpeed);
    // The gain is held as a double while the table column is an integer, hence the cast.
    EXPECT_EQ(Floor(1).gain, static_cast<double>(Row(3).GetCoin));
    EXPECT_EQ(LocalSave::GetInt("Floor_Axe", -1), 3);
    EXPECT_EQ(Floor(0).level(), 0) << "other floors untouched";
}

TEST_F(FactoryModel, UpgradeOfAnUnknownFloorChangesNothing)
{
    Start();
    Listener listener;

    Upgrade(7);
    for (const auto& [id, floor] : Current().FloorDic()) {
        EXPECT_EQ(floor->level(), 0);
    }
    EXPECT_EQ(listener.unlocks, 0);

    // The text "1" instead of the number 1: were the payload converted, floor 1 would be built.
    Send::SendMsg(SendType::OnFloorUpgrade, {std::string("1")});
    EXPECT_EQ(Floor(1).level(), 0) << "a payload of another type is ignored";
    // Counts the errors since Start(), so the unknown id and the wrong payload type together log
    // exactly one.
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(FactoryModel, SellingAddsTheGainAndAnnouncesIt)
{
    Start();
    // Sent before the listener exists. It brings the floor to level 1, so the sale below is priced
    // from Row(1).
    Upgrade(0);
    Listener listener;
    // A balance that isn't zero shows that the sale adds to the coins and doesn't replace them.
    CurrencyMgr::Instance().SetCoin(3.0);

    Floor(0).AddCoin();

    const int price = Row(1).GetCoin;
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 3.0 + price);
    ASSERT_EQ(listener.earnings.size(), 1u);
    // The message carries the floor id and then the price as an int, in that order.
    EXPECT_EQ(listener.earnings[0], (Payload{0, price}));
    // The argument is a level, not a floor id: 5 reads the row for level 5.
    EXPECT_EQ(FactoryMgr::Instance().GetFloorCoin(5), Row(5).GetCoin);
}

TEST_F(FactoryModel, SellingWithoutAFactoryOnlyLogs)
{
    Start();
    // A floor with a valid table row but no owning factory, built by hand because Start() gives
    // each of its floors an owner.
    FloorInfo orphan(nullptr, RefFloor::cacheMap.At(2));

    orphan.AddCoin();

    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Factory Info is null!"});
    EXPECT_EQ(CurrencyMgr::Instance().Coin(), 0.0);
}

TEST_F(FactoryModel, StoredLevelIsReadAtStart)
{
    LocalSave::SetInt("Floor_Axe", 3);
    Start();

    EXPECT_EQ(Floor(1).level(), 3);
    EXPECT_EQ(Floor(1).State(), FloorState::Unlock);
    EXPECT_EQ(Floor(1).needTime, Row(3).NeedSpeed);
    EXPECT_EQ(Floor(1).gain, static_cast<double>(Row(3).GetCoin));
    EXPECT_FALSE(Current().IsUnlock()) << "the Sword floor, lowest id, is still unbuilt";
}

TEST_F(FactoryModel, LevelWithoutARowIsLoggedAndKeepsRunning)
{
    // The cap applies to loading only: a stored 40 starts at 20, but the upgrade below still moves
    // the level on to 21, where the missing row is logged and the floor keeps the new level.
    LocalSave::SetInt("Floor_Ring", 40);
    Start();
    EXPECT_EQ(Floor(4).level(), 20) << "a stored level starts at most at the line's highest";
    EXPECT_EQ(Floor(4).State(), FloorState::Unlock);

    Upgrade(4);
    EXPECT_EQ(Floor(4).level(), 21);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Factory 1: no floorlevel row for level 21"});
}

TEST_F(FactoryModel, StoredFactoryIdThatNamesNoFactoryFallsBackToTheTablesFirst)
{
    struct Case {
        int stored;
        const char* floorRows;
        int used;
    };
    // The third case stores an ordinary id, but its rows name only factories 2 and 3. Floor 0, the
    // lowest floor id, belongs to factory 3, yet 2 is used, so the choice doesn't follow the floor
    // ids.
    const Case cases[] = {
        {-1, "0\t1\tSword\t0\n1\t1\tAxe\t0\n", 1},
        {1000000, "0\t1\tSword\t0\n1\t1\tAxe\t0\n", 1},
        {1, "5\t2\tShield\t0\n0\t3\tSword\t0\n", 2},
    };
    for (const Case& c : cases) {
        // Each case starts from reset managers and an empty store, so neither the factories nor
        // the saved id of the case before can reach it.
        GameReset::ResetAll();
        Eng().SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        RefDataMgr::Instance().InitBasic();
        // The shipped rows have to go before the case's own are loaded, or factory 1 would still
        // exist in the third case.
        RefFloor::cacheMap.Clear();
        D2TableMgr::LoadByTable(RefFloor::cacheMap,
                                D2TableMgr::LoadTableByText(
                                    "floor", std::string("t\nFloorId\tFactoryId\tFloorType\tUnLockTime\n") + c.floorRows, 2, 3));
        LocalSave::SetInt("CurrentFactoryID", c.stored);
        m_log.Clear();
        FactoryMgr::Instance().Init();

        EXPECT_EQ(FactoryMgr::Instance().currentFactoryID(), c.used) << c.stored;
        ASSERT_NE(FactoryMgr::Instance().GetCurrentFactoryInfo(), nullptr) << c.stored;
        EXPECT_EQ(m_log.Texts(engine::LogLevel::Warning),
                  std::vector<std::string>{"Stored CurrentFactoryID = " + std::to_string(c.stored) +
                                           " names no factory; using " + std::to_string(c.used)});
        EXPECT_EQ(LocalSave::GetInt("CurrentFactoryID", 0), c.stored) << "left in the save";
    }
}

TEST_F(FactoryModel, FactoryWithoutFloorsIsNotUnlocked)
{
    Start();
    // Built directly with no floors. The checks below show that the level rows and the build
    // limits don't depend on having any.
    FactoryInfo empty(9, {});

    EXPECT_FALSE(empty.IsUnlock());
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), std::vector<std::string>{"floorDic count is Error!"});
    EXPECT_EQ(empty.FloorLevelDic().Size(), RefFloorLevel::cacheMap.Size());
    EXPECT_EQ(empty.GetBuildMaxLevel(BuildType::Minecar), 20);
}

TEST_F(FactoryModel, TwoFactoriesAnswerOnlyForTheCurrentOne)
{
    // Start() can't be used here: the floor rows must be replaced after the tables load and before
    // Init() builds the factories from them.
    RefDataMgr::Instance().InitBasic();
    RefFloor::cacheMap.Clear();
    D2TableMgr::LoadByTable(RefFloor::cacheMap,
                            D2TableMgr::LoadTableByText("floor",
                                                        "t\nFloorId\tFactoryId\tFloorType\tUnLockTime\n"
                                                        "0\t1\tSword\t0\n5\t2\tShield\t0\n1\t1\tAxe\t0\n",
                                                        2, 3));
    LocalSave::SetInt("Floor_Shield", 2);
    CurrencyMgr::Instance().Init();
    FactoryMgr::Instance().Init();
    m_log.Clear();

    // The rows name factories 1, 2 and 1 in turn. They are grouped by factory, so factory 1 holds
    // floors 0 and 1 and factory 2 holds floor 5 alone.
    const auto& factories = FactoryMgr::Instance().FactoryDic();
    ASSERT_EQ(factories.Size(), 2u);
    EXPECT_EQ(factories.EntryAt(0).first, 1);
    EXPECT_EQ(factories.EntryAt(1).first, 2);
    EXPECT_EQ(factories.EntryAt(0).second->FloorDic().Size(), 2u);
    EXPECT_EQ(factories.EntryAt(1).second->FloorDic().Size(), 1u);

    // Floor 5 exists, but in factory 2. The lookup asks only the current factory, so it answers 0
    // and logs an error despite the stored level 2.
    EXPECT_EQ(FactoryMgr::Instance().GetFloorLevelFromID(5), 0);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Factory 1: no floor with id 5"});
    // Sent while factory 1 is current, so factory 2's floor stays at 2. The same message after the
    // switch below raises it to 3.
    Upgrade(5);
    EXPECT_EQ(FactoryMgr::Instance().GetFactoryInfoFromID(2)->GetFloorLevelFromID(5), 2);

    FactoryMgr::Instance().SetCurrentFactoryID(2);
    EXPECT_EQ(FactoryMgr::Instance().GetCurrentFactoryInfo()->FactoryID(), 2);
    EXPECT_EQ(FactoryMgr::Instance().GetFloorLevelFromID(5), 2);
    Upgrade(5);
    EXPECT_EQ(FactoryMgr::Instance().GetFloorLevelFromID(5), 3);
    EXPECT_EQ(FactoryMgr::Instance().GetFactoryInfoFromID(2)->GetFloorInfoFromID(5)->GetFloorIndex(),
              5 % FactoryInfo::MaxFloorCount());
    EXPECT_EQ(FactoryMgr::Instance().GetFactoryInfoFromID(3), nullptr);
}

TEST_F(FactoryModel, ClearStopsListening)
{
    Start();
    FactoryMgr::Instance().Clear();

    Upgrade(0);
    // The floor can still be looked up, so Clear() ends the listening without dropping the
    // factories.
    EXPECT_EQ(Floor(0).level(), 0);
}
