// The mine-to-furnace half of the chain, run headless on the shipped factory template
// with the sword floor built: miners dig and fill cart 0, the train departs, stops at the
// unloading trigger and throws its ore into the furnace's intake points in turn.

#include "game/Launch.h"
#include "core/LocalSave.h"
#include "engine/GameObject.h"
#include "engine/SplineFollower.h"
#include "scene/BezierMgr.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/MeltInfo.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "scene/Minecar.h"
#include "scene/TracmcarInfo.h"
#include "scene/Tunnel.h"

#include "support/GameTest.h"

#include <cmath>
#include <vector>

namespace {

// What RunUntilUnloaded saw; the flags stay true once set, so short-lived states are not lost
// between frames.
struct ChainRecord {
    bool cart0Filled = false;
    bool departed = false;
    bool stoppedAtSend = false;
    // Targets of the pieces thrown, in the order they were seen, one entry per piece.
    std::vector<engine::Vec3> unloadTargets;
};

} // namespace

// The parameter is the frame time in seconds, used for every tick so that the chain is checked at
// both rates.
class ProductionChainOne : public GameTest, public ::testing::WithParamInterface<float> {
protected:
    void StartGame()
    {
        // Stored before Launch is created, so the floor level is in the save when the game starts;
        // the one frame run below brings up the factory view.
        LocalSave::SetInt("Floor_Sword", 1);
        engine::GameObject* launch = Eng().GetScene().CreateObject("Launch");
        launch->AddComponent<Launch>();
        Run(1, GetParam());
    }

    /// Ticks until the first cart has unloaded everything, recording what happened on the way.
    ChainRecord RunUntilUnloaded(float maxSeconds)
    {
        ChainRecord record;
        FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
        Minecar* cart = view->tracmcarInfo()->GetMinecar(0);
        const float dt = GetParam();
        for (float t = 0.0f; t < maxSeconds; t += dt) {
            Eng().Tick(dt);
            record.cart0Filled = record.cart0Filled || cart->CurNum() == cart->MaxNum();
            // Moving counts as departure only once the cart has been full, which the line above
            // may have noted in this same frame.
            record.departed = record.departed || (record.cart0Filled && cart->minecarState() == MinecarState::Move);
            if (cart->minecarState() == MinecarState::Fall) {
                record.stoppedAtSend = true;
                for (const BezierProxy* flight : BezierMgr::Instance().ListUse()) {
                    // A flight whose time equals one dt has advanced by a single tick, so each
                    // piece is recorded in its first frame and not again. At 1/60 s that is about
                    // 0.0167, while the next tick gives 0.0333, far outside the tolerance.
                    if (std::fabs(flight->curTime - dt) < 1e-5f) {
                        record.unloadTargets.push_back(flight->target);
                    }
                }
            }
            // Moving again after Fall means the unloading is over. Without stoppedAtSend the loop
            // would end while the cart was still on its way there.
            if (record.stoppedAtSend && cart->minecarState() == MinecarState::Move) {
                break;
            }
        }
        return record;
    }
};

TEST_P(ProductionChainOne, MinersFillTheCartWhichUnloadsIntoTheFurnaceIntakesInTurn)
{
    StartGame();
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCurrentFloorCount(), 1);
    ASSERT_EQ(view->mineInfo()->TunnelCount(), 3u);
    EXPECT_EQ(view->mineInfo()->GetTunnel(0)->minerState(), MinerState::Mining);
    EXPECT_EQ(view->mineInfo()->GetTunnel(1)->minerState(), MinerState::Close);
    ASSERT_EQ(view->tracmcarInfo()->MinecarCount(), 4u);
    Minecar* cart = view->tracmcarInfo()->GetMinecar(0);
    EXPECT_EQ(cart->minecarState(), MinecarState::Wait);
    EXPECT_EQ(cart->MaxNum(), 10);
    // Read before the run, since the furnace may hold ore already and only the increase is
    // checked.
    const int stockBefore = view->meltingInfo()->meltInfo()->Num();

    const ChainRecord record = RunUntilUnloaded(40.0f);

    EXPECT_TRUE(record.cart0Filled);
    EXPECT_TRUE(record.departed);
    ASSERT_TRUE(record.stoppedAtSend) << "the train never met the unloading trigger";
    // One target for each of the cart's 10 pieces; the indexes below rely on this count.
    ASSERT_EQ(record.unloadTargets.size(), 10u);
    const engine::Vec3 first = record.unloadTargets[0];
    const engine::Vec3 second = record.unloadTargets[1];
    const engine::Vec3 third = record.unloadTargets[2];
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // With three points in turn, piece 3 goes where piece 0 went and piece 4 where piece 1 went.
    EXPECT_EQ(record.unloadTargets[3], first) << "three intake points, used in turn";
    EXPECT_EQ(record.unloadTargets[4], second);
    EXPECT_EQ(cart->CurNum(), 0);
    // Pieces thrown last are still in the air when the cart moves off, so they get a second to
    // land.
    RunSeconds(1.0f, GetParam());
    EXPECT_GE(view->meltingInfo()->meltInfo()->Num(), stockBefore + 9)
        << "the pieces sank into the furnace (one may already have melted)";
}

TEST_P(ProductionChainOne, EmptyCartRunsTheLoopBackToTheMineAndWaitsAgain)
{
    StartGame();
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView();
    ASSERT_NE(view, nullptr);
    Minecar* cart = view->tracmcarInfo()->GetMinecar(0);
    // Starts the wait below from an emptied cart that has just left the unloading point.
    ASSERT_TRUE(RunUntilUnloaded(40.0f).stoppedAtSend);
    const float dt = GetParam();
    float waited = 0.0f;
    // The 20 s limit ends the loop if the cart never returns, and the state check after it then
    // fails.
    while (cart->minecarState() != MinecarState::Wait && waited < 20.0f) {
        Eng().Tick(dt);
        waited += dt;
    }
    EXPECT_EQ(cart->minecarState(), MinecarState::Wait);
    EXPECT_DOUBLE_EQ(cart->SpFollow()->Percent(), 1.0) << "put back at the far end of the loop";
    EXPECT_EQ(cart->GetNum(), 0);
    EXPECT_FALSE(cart->IsFullFinish());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ProductionChainOne, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
