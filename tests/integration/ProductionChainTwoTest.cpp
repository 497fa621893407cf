/*
 * Plays the whole chain from ore to coins on one floor, then restarts the game on a copy of its
 * save. After each frame the test compares stocks with the frame before and adds up the changes,
 * while a message handler checks every sale as it is broadcast. The totals show that each stage
 * worked, and the stored counts must match the live ones before and after the restart.
 */
#include "game/Launch.h"
#include "core/LocalSave.h"
#include "core/NumberText.h"
#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "factory/FloorInfo.h"
#include "factory/FactoryInfo.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/FloorView.h"
#include "scene/MeltInfo.h"
#include "scene/MeltingInfo.h"
#include "scene/MineInfo.h"
#include "scene/Minecar.h"
#include "scene/TracmcarInfo.h"
#include "scene/Tunnel.h"
#include "support/GameTest.h"

#include <memory>
#include <vector>

namespace {

// What one run of the chain did, gathered frame by frame.
struct ChainTrace {
    bool dug = false;
    bool carried = false;
    int furnaceArrivals = 0;
    int ingotsReleased = 0;
    int ingotsCounted = 0;
    int weaponsForged = 0;
    int sales = 0;
    // Starts true and is cleared by the first sale that does not fit, so it says something only
    // when sales is above 0.
    bool coinsRoseByGainPerSale = true;
};

class ProductionChainTwo : public GameTest {
protected:
    void StartGame()
    {
        Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
        Run(1);
        // Registered after the first frame, once Launch has run; from here each sale's message
        // reaches the handler below.
        Send::RegisterMsg(SendType::FloorEarnCoin, BroadcastCallBack::Bind(this, &ProductionChainTwo::FloorEarnCoin));
    }

    static FactoryView* View() { return FactoryViewMgr::Instance().currentFactoryView(); }
    static MeltInfo* Pot() { return View()->meltingInfo()->meltInfo(); }
    static FloorView* SwordFloor() { return View()->GetFloorViewWithFloorID(0); }

    void FloorEarnCoin(const Payload& objs)
    {
        ++m_trace.sales;
        const double gain = FactoryMgr::Instance().GetCurrentFactoryInfo()->GetFloorInfoFromID(0)->gain;
        // The coins must have risen by exactly the floor's gain since the last sale, and the
        // message must carry floor 0 and the gain cut to an int.
        if (CurrencyMgr::Instance().Coin() != m_lastCoin + gain || objs != Payload{0, static_cast<int>(gain)}) {
            m_trace.coinsRoseByGainPerSale = false;
        }
        // Set after a mismatch too, so the next sale is measured from the real balance.
        m_lastCoin = CurrencyMgr::Instance().Coin();
    }

    void Observe()
    {
        for (size_t i = 0; i < View()->mineInfo()->TunnelCount(); ++i) {
            m_trace.dug |= View()->mineInfo()->GetTunnel(static_cast<int>(i))->getNum() > 0;
        }
        for (size_t i = 0; i < View()->tracmcarInfo()->MinecarCount(); ++i) {
            m_trace.carried |= View()->tracmcarInfo()->GetMinecar(static_cast<int>(i))->CurNum() > 0;
        }
        const int stock = Pot()->Num();
        // Works from the net change: 4 to 6 adds two arrivals, 6 to 5 one release. An arrival and
        // a release in the same frame cancel out, so the totals are lower bounds.
        m_trace.furnaceArrivals += stock > m_stock ? stock - m_stock : 0;
        m_trace.ingotsReleased += stock < m_stock ? m_stock - stock : 0;
        m_stock = stock;
        const int waiting = SwordFloor()->getnum();
        m_trace.ingotsCounted += waiting > m_waiting ? waiting - m_waiting : 0;
        // A drop in the waiting ingots is counted as weapons forged, one for each ingot gone.
        m_trace.weaponsForged += waiting < m_waiting ? m_waiting - waiting : 0;
        m_waiting = waiting;
    }

    ChainTrace m_trace;
    double m_lastCoin = 0.0;
    int m_stock = 0;
    int m_waiting = 0;
};

TEST_F(ProductionChainTwo, OreBecomesCoinsAndTheCountsSurviveARestart)
{
    StartGame();
    ASSERT_NE(View(), nullptr);
    // Message for floor 0, whose view must exist straight afterwards, without another frame.
    Send::SendMsg(SendType::OnFloorUpgrade, {0});
    ASSERT_NE(SwordFloor(), nullptr);
    // Taken after the upgrade, so that any coins it moved do not disturb the check of the first
    // sale.
    m_lastCoin = CurrencyMgr::Instance().Coin();

    for (int frame = 0; frame < 120 * 60; ++frame) {
        Run(1);
        Observe();
    }

    EXPECT_TRUE(m_trace.dug);
    EXPECT_TRUE(m_trace.carried);
    EXPECT_GT(m_trace.furnaceArrivals, 0);
    EXPECT_GT(m_trace.ingotsReleased, 0);
    EXPECT_GT(m_trace.ingotsCounted, 0);
    EXPECT_GT(m_trace.weaponsForged, 0);
    EXPECT_GT(m_trace.sales, 0);
    // A weapon is forged before it is sold, so some may still be on their way when the run stops.
    EXPECT_LE(m_trace.sales, m_trace.weaponsForged);
    EXPECT_TRUE(m_trace.coinsRoseByGainPerSale);
    EXPECT_GT(CurrencyMgr::Instance().Coin(), 0.0);
    RecordProperty("sales", m_trace.sales);
    RecordProperty("ingotsCounted", m_trace.ingotsCounted);
    RecordProperty("furnaceArrivals", m_trace.furnaceArrivals);

    // Every persisted count is in the store as it stands.
    const int stock = Pot()->Num();
    const int waiting = SwordFloor()->getnum();
    // The default of -1 is no possible count, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(LocalSave::GetInt(MeltInfo::MELTINGNUM, -1), stock);
    EXPECT_EQ(LocalSave::GetInt(SwordFloor()->GetNumKey(), -1), waiting);
    EXPECT_EQ(LocalSave::GetInt(MeltingInfo::MELTINGLEVEL, -1), 1);
    EXPECT_EQ(LocalSave::GetInt("Floor_Sword", -1), 1);
    EXPECT_EQ(NumberText::ParseDouble(LocalSave::GetString("Coin", "")), CurrencyMgr::Instance().Coin());

    // Restart on a copy of that store.
    auto saved = std::make_unique<engine::MemoryPreferenceStore>();
    // Copied while the first game's store is still there; FreshGame then takes ownership of the
    // copy.
    for (const engine::PreferenceEntry& entry : Store().List()) {
        saved->Set(entry.key, entry.value);
    }
    FreshGame(std::move(saved));
    Eng().GetScene().CreateObject("Launch")->AddComponent<Launch>();
    // A single frame brings the view up and leaves the chain little time to change the counts
    // compared below.
    Run(1);
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(SwordFloor(), nullptr);
    EXPECT_EQ(Pot()->Num(), stock);
    EXPECT_EQ(SwordFloor()->getnum(), waiting);
}

} // namespace
