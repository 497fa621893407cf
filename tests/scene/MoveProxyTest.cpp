/*
 * Tests a piece that slides along one axis to an end point, runs its action there and goes back to
 * the object pool, unless it is a weapon that an order wants, which rises first. Apart from the
 * level table at the end, the tests take a pooled ore piece, start it with MoveInit and tick the
 * engine by hand, so distance, speed and tick count decide what must have happened by each check.
 * A move counts as arrived within 0.5 of its end.
 */
#include "scene/MoveProxy.h"

#include "core/InstantiateMgr.h"
#include "core/OrderDemand.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <optional>

#include "support/GameTest.h"

class Mover : public GameTest {
protected:
    /// A pooled ore piece, taken and activated at `at`, with a mover.
    MoveProxy* Cargo(const engine::Vec3& at)
    {
        InstantiateMgr::Instance().Init();
        Send::SendMsg(SendType::OnGameStart);
        engine::GameObject* ore = InstantiateMgr::Instance().GetFromObjectPool("RowOre", "Ore1");
        EXPECT_NE(ore, nullptr);
        ore->GetTransform().SetPosition(at);
        ore->SetActive(true);
        return ore->AddComponent<MoveProxy>();
    }
};

struct WeaponListener {
    void OnGetWeapon(const Payload&) { ++sent; }
    int sent = 0;
};

// From z = 3 the piece has 2.5 units to go to the tolerance at 0.5. At 3 units a second that is
// about 0.83 s, or 50 ticks at 60 a second; the other 20 show that the action does not repeat.
TEST_F(Mover, CargoRunsItsActionOnceOnArrivalAndGoesBackToThePool)
{
    MoveProxy* mover = Cargo({0, 2, 3});
    int arrived = 0;
    mover->MoveInit(MoveDir::Down, {5, 0, 0}, [&arrived] { ++arrived; }, false, 3.0f);
    // Counted after the piece was taken, so its return shows as exactly one more.
    const size_t idle = InstantiateMgr::Instance().IdleCount("Ore1");
    Run(70);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(mover->gameObject().ActiveSelf());
    EXPECT_EQ(InstantiateMgr::Instance().IdleCount("Ore1"), idle + 1);
    const engine::Vec3 end = mover->transform().Position();
    EXPECT_NEAR(end.z, 0.5f, 3.0f / 60.0f) << "stops within the tolerance of the end";
    EXPECT_FLOAT_EQ(end.x, 0.0f) << "only the axis of motion moves";
    EXPECT_FLOAT_EQ(end.y, 2.0f);
}

TEST_F(Mover, StraightMoveStepsAtMostOneUnitPerFrame)
{
    MoveProxy* mover = Cargo({0, 0, 10});
    mover->MoveInit(MoveDir::Down, {0, 0, 0}, nullptr, false, 2.0f);
    // One second at speed 2 would be a step of 2; the cap of 1 takes z from 10 to 9.
    Run(1, 1.0f);
    EXPECT_FLOAT_EQ(mover->transform().Position().z, 9.0f);
    // A second MoveInit replaces the running move and its axis. The gap from x = 0 to -0.4 is
    // below the tolerance, so the move ends without changing x, and the null action is simply not
    // run.
    mover->MoveInit(MoveDir::Left, {-0.4f, 0, 0}, nullptr, true, 2.0f);
    Run(1);
    EXPECT_FALSE(mover->isStartMove) << "within the tolerance: arrives on its first tick";
    EXPECT_FLOAT_EQ(mover->transform().Position().x, 0.0f);
}

// No demand function is installed here, so the axe goes straight to its action, which stands for
// the sale, and no GetWeapon message is sent.
TEST_F(Mover, UnwantedWeaponIsSoldAtTheEndAndNeverRises)
{
    WeaponListener tray;
    Send::RegisterMsg(SendType::GetWeapon, BroadcastCallBack::Bind(&tray, &WeaponListener::OnGetWeapon));
    MoveProxy* mover = Cargo({0, 0, 1});
    int sold = 0;
    mover->MoveInit(MoveDir::Down, {0, 0, 0}, [&sold] { ++sold; }, false, 2.0f);
    mover->floorType = FloorType::Axe;
    mover->level = 12;
    Run(30);
    EXPECT_EQ(sold, 1);
    EXPECT_FALSE(mover->isMoveUp);
    EXPECT_EQ(tray.sent, 0);
    EXPECT_FALSE(mover->gameObject().ActiveSelf());
}

class MoverRise : public Mover, public ::testing::WithParamInterface<float> {};

// Keeps the last hand-over and its game time; the optionals stay empty until a message arrives.
struct HandedWeapon {
    void OnGetWeapon(const Payload& objs)
    {
        type = PayloadReader::Read<FloorType>(objs, 0, "test");
        level = PayloadReader::Read<int>(objs, 1, "test");
        at = engine::Engine::Instance().GetTime().GameTime();
        ++sent;
    }
    std::optional<FloorType> type;
    std::optional<int> level;
    double at = 0.0;
    int sent = 0;
};

// Demand matters twice: on arrival it decides whether the weapon rises, and at the top whether it
// is handed over or the arrival action runs again.
TEST_P(MoverRise, AWantedWeaponRisesAndIsHandedOverOrSoldAtTheTopWhenItsOrderWentMeanwhile)
{
    struct Case {
        const char* name;
        bool orderLastsTheRise;
    };
    const float dt = GetParam();
    for (const Case& c : {Case{"order kept", true}, Case{"order gone during the rise", false}}) {
        SCOPED_TRACE(c.name);
        bool wanted = true;
        // Captures the flag by reference, so clearing it in mid-rise changes the answer given at
        // the top.
        OrderDemand::Install([&wanted](FloorType type) { return wanted && type == FloorType::Shield; });
        HandedWeapon tray;
        Send::RegisterMsg(SendType::GetWeapon, BroadcastCallBack::Bind(&tray, &HandedWeapon::OnGetWeapon));
        // Only 0.4 from the end, so the first tick already arrives.
        MoveProxy* mover = Cargo({0, 0, 0.4f});
        // The end-of-belt check: runs on arrival, and again at the top to sell the weapon.
        int checks = 0;
        mover->MoveInit(MoveDir::Down, {0, 0, 0}, [&checks] { ++checks; }, false, 2.0f);
        mover->floorType = FloorType::Shield;
        mover->level = 12;
        mover->isMoveUp = false;
        Run(1, dt);
        ASSERT_TRUE(mover->isMoveUp) << "wanted at the belt end: it rises";
        EXPECT_EQ(checks, 1);
        const double riseStart = Eng().GetTime().GameTime();
        // After 0.4 s at 2 units a second the piece is near y = 0.8. The next 0.6 s make 1.0 s in
        // all, past the 0.75 s that the rise takes.
        RunSeconds(0.4f, dt);
        EXPECT_TRUE(mover->isMoveUp) << "still rising";
        EXPECT_GT(mover->transform().Position().y, 0.5f);
        wanted = c.orderLastsTheRise;
        RunSeconds(0.6f, dt);
        EXPECT_FALSE(mover->gameObject().ActiveSelf()) << "back in the pool at the top";
        if (c.orderLastsTheRise) {
            EXPECT_EQ(tray.sent, 1);
            EXPECT_EQ(tray.type, FloorType::Shield);
            EXPECT_EQ(tray.level, MoveProxy::WeaponLevel(12)) << "the weapon level, not the floor level";
            EXPECT_NEAR(tray.at - riseStart, 0.75, 2.0 * dt) << "1.5 units at 2 a second";
            EXPECT_EQ(checks, 1);
        } else {
            EXPECT_EQ(tray.sent, 0);
            EXPECT_EQ(checks, 2) << "sold at the top instead";
        }
        // The tray lives for one pass only, so its binding must go before it does.
        Send::UnregisterMsg(SendType::GetWeapon, BroadcastCallBack::Bind(&tray, &HandedWeapon::OnGetWeapon));
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, MoverRise, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

class MoverAgain : public Mover, public ::testing::WithParamInterface<float> {};

TEST_P(MoverAgain, AnIdleMoverStaysPutAndMovesAgainAtItsNextMoveInit)
{
    const float dt = GetParam();
    MoveProxy* mover = Cargo({0, 0, 0.6f});
    int arrived = 0;
    mover->MoveInit(MoveDir::Down, {0, 0, 0}, [&arrived] { ++arrived; }, false, 2.0f);
    RunSeconds(0.2f, dt);
    ASSERT_EQ(arrived, 1);
    ASSERT_FALSE(mover->gameObject().ActiveSelf()) << "back in the pool";

    // Taken again for something else (a flight): active, but no move of its own.
    engine::GameObject& piece = mover->gameObject();
    piece.GetTransform().SetPosition({1, 0, 4});
    piece.SetActive(true);
    Run(5, dt);
    EXPECT_FLOAT_EQ(piece.GetTransform().Position().z, 4.0f) << "an idle mover moves nothing";
    EXPECT_EQ(arrived, 1) << "and runs no action again";

    mover->MoveInit(MoveDir::Down, {0, 0, 0}, [&arrived] { ++arrived; }, false, 2.0f);
    Run(1, dt);
    // At 1/60 s the first step leaves z at about 3.967. Reaching 0.5 takes about 1.75 s from z =
    // 4, within the 2 s run below.
    EXPECT_FLOAT_EQ(piece.GetTransform().Position().z, 4.0f - 2.0f * dt) << "moves from its first tick";
    RunSeconds(2.0f, dt);
    EXPECT_EQ(arrived, 2);
    EXPECT_FALSE(piece.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, MoverAgain, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

class MoverLevels : public GameTest {};

TEST_F(MoverLevels, WeaponLevelFromFloorLevel)
{
    // The pairs fit a division by 5, rounded down and capped at 3: 12 gives 2, and 40 would give 8
    // but stays at 3.
    const std::pair<int, int> cases[] = {{1, 0}, {4, 0}, {5, 1}, {12, 2}, {19, 3}, {20, 3}, {40, 3}};
    for (const auto& [floorLevel, weaponLevel] : cases) {
        EXPECT_EQ(MoveProxy::WeaponLevel(floorLevel), weaponLevel) << "floor level " << floorLevel;
    }
}
