#include "scene/MoveProxy.h"

#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "engine/GameObject.h"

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

TEST_F(Mover, CargoRunsItsActionOnceOnArrivalAndGoesBackToThePool)
{
    MoveProxy* mover = Cargo({0, 2, 3});
    int arrived = 0;
    mover->MoveInit(MoveDir::Down, {5, 0, 0}, [&arrived] { ++arrived; }, false, 3.0f);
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
    Run(1, 1.0f);
    EXPECT_FLOAT_EQ(mover->transform().Position().z, 9.0f);
    mover->MoveInit(MoveDir::Left, {-0.4f, 0, 0}, nullptr, true, 2.0f);
    Run(1);
    EXPECT_FALSE(mover->isStartMove) << "within the tolerance: arrives on its first tick";
    EXPECT_FLOAT_EQ(mover->transform().Position().x, 0.0f);
}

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

TEST(MoverLevels, WeaponLevelFromFloorLevel)
{
    const std::pair<int, int> cases[] = {{1, 0}, {4, 0}, {5, 1}, {12, 2}, {19, 3}, {20, 3}, {40, 3}};
    for (const auto& [floorLevel, weaponLevel] : cases) {
        EXPECT_EQ(MoveProxy::WeaponLevel(floorLevel), weaponLevel) << "floor level " << floorLevel;
    }
}
