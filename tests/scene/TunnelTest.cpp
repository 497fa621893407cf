/*
 * Tests the mine's load cycle: a miner digs, carries the load out, waits for a cart, throws the
 * pieces in one by one and goes back to dig. The tests write saved levels, build the scene from
 * them and then tick until a tunnel reaches a given state. Tunnel and cart share two counts:
 * pieces are reserved in the cart when sending begins and counted again as each one lands. A cart
 * is full by its reservations, but the train leaves only after the landings.
 */
#include "scene/Tunnel.h"

#include "ChainFixture.h"
#include "core/LocalSave.h"
#include "engine/Animator.h"
#include "scene/MineInfo.h"
#include "scene/Minecar.h"
#include "scene/TracmcarInfo.h"

#include <functional>

class MineTunnels : public ChainFixture {
protected:
    // Saves the levels before Build so that the new scene starts from them, then ticks once.
    // Digging begins only when a test calls StartWork or changes the tunnel's state itself.
    MineInfo& Mine(int mineLevel = 1, int minerLevel = 1, int fleetLevel = 1)
    {
        LocalSave::SetInt("Mine", mineLevel);
        LocalSave::SetInt("MinerLevel", minerLevel);
        LocalSave::SetInt("Minecar", fleetLevel);
        FactoryView& view = Build();
        Run(1);
        return *view.mineInfo();
    }

    /// Ticks until `done` holds or `seconds` pass; false on time-out.
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = 1.0f / 60.0f)
    {
        // Checks before each tick and stops without another one, so a test can count frames from
        // the moment the state was reached. The check after the loop covers the last tick.
        for (float t = 0.0f; t < seconds; t += dt) {
            if (done()) {
                return true;
            }
            Eng().Tick(dt);
        }
        return done();
    }

    // Needs a built scene, so call Mine first.
    Minecar& Cart(int index) { return *m_view->tracmcarInfo()->GetMinecar(index); }
};

TEST_F(MineTunnels, MineLevelSetsHowManyTunnelsWork)
{
    MineInfo& mine = Mine(1);
    m_view->StartWork();
    EXPECT_EQ(mine.GetTunnel(0)->minerState(), MinerState::Mining);
    EXPECT_EQ(mine.GetTunnel(1)->minerState(), MinerState::Close);
    EXPECT_EQ(mine.GetTunnel(2)->minerState(), MinerState::Close);
    mine.Upgrade();
    EXPECT_EQ(LocalSave::GetInt("Mine", 0), 2);
    EXPECT_EQ(mine.GetTunnel(1)->minerState(), MinerState::Mining) << "starts at once";
    EXPECT_EQ(mine.GetTunnel(2)->minerState(), MinerState::Close);
}

TEST_F(MineTunnels, MinerLevelSetsDiggingTimeAndLoadSize)
{
    MineInfo& mine = Mine(1, 9);
    Tunnel& tunnel = *mine.GetTunnel(0);
    EXPECT_FLOAT_EQ(tunnel.waitTime(), 3.95f);
    EXPECT_EQ(tunnel.maxNum(), 10);
    mine.MinersUpgrade();
    EXPECT_EQ(mine.minerLevel(), 10);
    EXPECT_EQ(tunnel.maxNum(), 20);
    EXPECT_FLOAT_EQ(mine.GetMinerEff(), 3.62f);
    // Starts over to reach the top level in the same test. The asset root is set again after the
    // reset, and mine and tunnel belong to the old scene, so they are not used below this point.
    GameReset::ResetAll();
    Eng().GetAssets().SetRoot(FORGEYARD_TEST_ASSET_DIR);
    m_view.reset();
    MineInfo& top = Mine(1, 20);
    // Saved after the build as a marker: the mine still runs at level 20, and any write by the
    // upgrade would replace the 99.
    LocalSave::SetInt("MinerLevel", 99);
    top.MinersUpgrade();
    EXPECT_EQ(top.minerLevel(), 20);
    EXPECT_EQ(LocalSave::GetInt("MinerLevel", 0), 99) << "nothing stored at the top level";
    EXPECT_FLOAT_EQ(top.GetTunnel(0)->waitTime(), 1.5f);
}

TEST_F(MineTunnels, DiggingEndsAtTheFirstCheckAfterTheDiggingTime)
{
    MineInfo& mine = Mine();
    Tunnel& tunnel = *mine.GetTunnel(0);
    // SetData replaces the digging time that came from the miner level.
    tunnel.SetData(1.25f, 1);
    tunnel.ChangeState(MinerState::Mining);
    // 1.2 s is short of the 1.25 s digging time. The next 0.11 s bring the total to 1.31 s, which
    // leaves the periodic check up to 0.06 s to notice the end.
    RunSeconds(1.2f);
    EXPECT_EQ(tunnel.minerState(), MinerState::Mining);
    RunSeconds(0.11f);
    EXPECT_EQ(tunnel.minerState(), MinerState::MoveOut);
    EXPECT_TRUE(tunnel.isFull());
    EXPECT_EQ(tunnel.getNum(), 10);
    for (engine::GameObject* piece : tunnel.gemList()) {
        EXPECT_TRUE(piece->ActiveSelf());
    }
}

TEST_F(MineTunnels, LoadCycleDigsWalksThrowsAndReturns)
{
    MineInfo& mine = Mine();
    Tunnel& tunnel = *mine.GetTunnel(0);
    tunnel.SetData(0.5f, 1);
    m_view->StartWork();
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::MoveToCar; }, 10.0f));
    EXPECT_EQ(tunnel.minercar(), &Cart(0));
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::Send; }, 10.0f));
    EXPECT_EQ(Cart(0).GetNum(), 10) << "the whole load reserved";
    EXPECT_EQ(Cart(0).minecarState(), MinecarState::Full);
    // Ten frames throw all ten pieces, and all ten are still in flight, so the reserved count is
    // already 10 while the landed count lags behind.
    Run(10);
    EXPECT_EQ(tunnel.getNum(), 0) << "one piece thrown per frame";
    EXPECT_EQ(BezierMgr::Instance().ListUse().size(), 10u);
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::MoveOut; }, 2.0f));
    EXPECT_EQ(Cart(0).minecarState(), MinecarState::Full) << "the empty miner leaves while its pieces fly";
    RunSeconds(Tunnel::THROW_TIME + 0.05f);
    EXPECT_EQ(Cart(0).CurNum(), 10) << "every landing counted";
    EXPECT_EQ(Cart(0).minecarState(), MinecarState::Move) << "the one-cart train left";
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::Mining; }, 10.0f));
}

TEST_F(MineTunnels, LoadedMinerWaitsIdleUntilACartWaits)
{
    MineInfo& mine = Mine();
    Tunnel& tunnel = *mine.GetTunnel(0);
    tunnel.SetData(0.2f, 1);
    // With its only cart marked as moving, the loaded miner has nowhere to go and must hold in
    // Wait until the cart's state changes back.
    Cart(0).ChangeMinecarState(MinecarState::Move);
    m_view->StartWork();
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::Wait; }, 10.0f));
    engine::Animator* anim = tunnel.miner()->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->CurrentState(), "idle");
    Run(30);
    EXPECT_EQ(tunnel.minerState(), MinerState::Wait);
    Cart(0).ChangeMinecarState(MinecarState::Wait);
    Run(1);
    EXPECT_EQ(tunnel.minerState(), MinerState::MoveToCar);
}

TEST_F(MineTunnels, PartialReservationThenServesTheNextCart)
{
    MineInfo& mine = Mine(1, 1, 6);
    Tunnel& tunnel = *mine.GetTunnel(0);
    tunnel.SetData(0.2f, 1);
    // Reserved and landed counts are raised together, as if 46 pieces had already arrived. With
    // room for 50, the miner can reserve only 4 of its 10.
    Cart(0).SetGetNum(46);
    for (int i = 0; i < 46; ++i) {
        Cart(0).AddNum();
    }
    m_view->StartWork();
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::Send; }, 10.0f));
    EXPECT_EQ(tunnel.sendNum(), 4) << "only the room left is reserved";
    // Four frames throw the four reserved pieces; the other four show that the miner stays in Send
    // with 6 left. It turns to cart 1 later, and reserves those 6 there.
    Run(8);
    EXPECT_EQ(tunnel.getNum(), 6) << "four thrown, six kept";
    EXPECT_EQ(tunnel.minerState(), MinerState::Send) << "waits while the pieces fly";
    ASSERT_TRUE(RunUntil([&] { return tunnel.minercar() == &Cart(1); }, 2.0f));
    EXPECT_EQ(Cart(0).CurNum(), 50);
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::Send; }, 10.0f));
    EXPECT_EQ(Cart(1).GetNum(), 6);
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::MoveOut; }, 2.0f));
    RunSeconds(0.6f);
    EXPECT_EQ(Cart(1).CurNum(), 6);
    EXPECT_EQ(Cart(0).minecarState(), MinecarState::Full) << "cart 1 is not full yet: nothing moves";
}

TEST_F(MineTunnels, LoadDisplayHidesPiecesFromTheTop)
{
    MineInfo& mine = Mine();
    Tunnel& tunnel = *mine.GetTunnel(0);
    ASSERT_EQ(tunnel.gemList().size(), 8u);
    tunnel.SetData(0.2f, 1);
    m_view->StartWork();
    ASSERT_TRUE(RunUntil([&] { return tunnel.minerState() == MinerState::Send; }, 10.0f));
    // The load holds up to 10 but only 8 pieces are displayed. The checks fit the load times 8 /
    // 10, rounded down: 9 gives 7.2 and shows 7, 5 shows 4, and 0 shows none.
    auto shown = [&] {
        int count = 0;
        for (engine::GameObject* piece : tunnel.gemList()) {
            count += piece->ActiveSelf() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(shown(), 8);
    Run(1);
    EXPECT_EQ(tunnel.getNum(), 9);
    EXPECT_EQ(shown(), 7);
    Run(4);
    EXPECT_EQ(tunnel.getNum(), 5);
    EXPECT_EQ(shown(), 4);
    Run(5);
    EXPECT_EQ(shown(), 0);
}
