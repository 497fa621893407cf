/*
 * Checks how the furnace turns stock into ingots: the time each one takes, what is shown and saved
 * meanwhile, and which floor's line an ingot is sent along. Most tests use a small furnace put
 * together from bare scene objects, so stock and level can be chosen freely and the children can
 * even be left out. The last test uses the real factory instead, because taking turns needs
 * several floors and their lines. In both cases the saved values have to be written before the
 * furnace is built, since it takes up its stock and level at that point.
 */
#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/SplineFollower.h"
#include "engine/SplinePath.h"
#include "engine/TextMesh.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMelt.h"
#include "scene/MeltInfo.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/MeltingInfo.h"
#include "support/GameTest.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A furnace built in code with every child the furnace looks up, ticked by hand.
class MeltingInfoTest : public GameTest {
protected:
    // The tables are loaded here and not in BuildFurnace, which leaves room for a test to write
    // saved values between the two.
    MeltingInfoTest() { RefDataMgr::Instance().InitBasic(); }

    // Returns the new object so that calls can be nested to build a path from the outside in. The
    // position is relative to the parent.
    engine::GameObject* Child(engine::GameObject* parent, const char* name, glm::vec3 pos = glm::vec3(0.0f))
    {
        engine::GameObject* go = Eng().GetScene().CreateObject(name, &parent->GetTransform());
        go->GetTransform().SetLocalPosition(pos);
        return go;
    }

    // The names and their nesting form the paths by which the children are found, such as
    // "Melt/Pot/UI/imgBG/txtNum", so renaming one here cuts the furnace off from that part.
    void BuildFurnace()
    {
        m_furnace = Eng().GetScene().CreateObject("Melting pot");
        // A position away from the origin makes a mix-up of local and world coordinates visible in
        // the intake and end points.
        m_furnace->GetTransform().SetPosition({10.0f, 0.0f, -5.0f});
        engine::GameObject* pot = Child(Child(m_furnace, "Melt"), "Pot");
        Child(pot, "SpawnPos", {0.0f, 1.0f, -1.0f});
        Child(Child(pot, "Melt"), "Smoke")->AddComponent<engine::ParticleSystem>();
        engine::GameObject* bg = Child(Child(pot, "UI"), "imgBG");
        Child(bg, "txtNum")->AddComponent<engine::TextMesh>();
        Child(bg, "imgProgress")->AddComponent<engine::Image>();
        engine::GameObject* inPos = Child(m_furnace, "InPos");
        // The three points share one name, so they can be told apart only by their order under
        // InPos.
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            Child(inPos, "Point", {x, 2.0f, 0.0f});
        }
        Child(m_furnace, "EndPos", {0.0f, 0.5f, 0.0f});
        m_melting = std::make_unique<MeltingInfo>(m_furnace, nullptr);
    }

    void Tick(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i) {
            Eng().Tick(dt);
            // The argument stays 1.0 whatever dt is, so it is not the frame time; melting is
            // measured against the engine's clock.
            m_melting->Update(1.0f);
        }
    }

    // These helpers look the child up anew on each call, so they report what the scene shows at
    // that moment.
    engine::GameObject* Pot() const { return m_furnace->Find("Melt/Pot"); }
    std::string StockText() const { return Pot()->Find("UI/imgBG/txtNum")->GetComponent<engine::TextMesh>()->GetText(); }
    float Fill() const { return Pot()->Find("UI/imgBG/imgProgress")->GetComponent<engine::Image>()->FillAmount(); }
    bool Smoking() const { return Pot()->Find("Melt/Smoke")->GetComponent<engine::ParticleSystem>()->IsPlaying(); }

    engine::GameObject* m_furnace = nullptr;
    std::unique_ptr<MeltingInfo> m_melting;
};

TEST_F(MeltingInfoTest, StaysIdleWithoutStock)
{
    BuildFurnace();
    // Ten seconds without stock: the timer must stay at 0 and not save up time for a later ingot.
    Tick(600);
    MeltInfo* pot = m_melting->meltInfo();
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->Num(), 0);
    EXPECT_EQ(pot->SpFollow(), nullptr);
    EXPECT_FLOAT_EQ(pot->CurTime(), 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(Smoking());
    EXPECT_EQ(StockText(), "0");
    // The fallback of -1 shows that a new furnace really writes its starting values, stock 0 and
    // level 1.
    EXPECT_EQ(LocalSave::GetInt(MeltInfo::MELTINGNUM, -1), 0);
    EXPECT_EQ(LocalSave::GetInt(MeltingInfo::MELTINGLEVEL, -1), 1);
}

TEST_F(MeltingInfoTest, ReleasesAnIngotPerMeltingTimeUntilTheStockIsEmpty)
{
    LocalSave::SetInt(MeltInfo::MELTINGNUM, 5);
    BuildFurnace();
    const float meltTime = m_melting->GetMeltTime();
    // No level was saved, so the time must come from the table's entry for level 1.
    ASSERT_FLOAT_EQ(meltTime, RefMelt::cacheMap.Find(1)->waitTime);
    MeltInfo* pot = m_melting->meltInfo();

    std::vector<double> releasedAt;
    std::vector<engine::GameObject*> ingots;
    int last = 5;
    // Seven melting times for five ingots: the two spare ones would reveal a release from an empty
    // stock.
    for (int frame = 0; frame < static_cast<int>(meltTime * 60.0f) * 7; ++frame) {
        Tick(1);
        // A drop in stock marks the release. The follower then belongs to the ingot just sent off,
        // and the new stock must already be saved in the same frame.
        if (pot->Num() != last) {
            last = pot->Num();
            releasedAt.push_back(Eng().GetTime().GameTime());
            EXPECT_EQ(LocalSave::GetInt(MeltInfo::MELTINGNUM, -1), last);
            ASSERT_NE(pot->SpFollow(), nullptr);
            engine::GameObject& ingot = pot->SpFollow()->gameObject();
            EXPECT_TRUE(ingot.CompareTag("Ore"));
            EXPECT_TRUE(ingot.Name() == "Ingot1(Clone)" || ingot.Name() == "Ingot2(Clone)") << ingot.Name();
            EXPECT_TRUE(ingot.ActiveSelf());
            ingots.push_back(&ingot);
        }
    }
    ASSERT_EQ(releasedAt.size(), 5u);
    // The timer restarts from 0 after each ingot: every cycle lasts the melting time to frame precision.
    double previous = 0.0;
    for (double at : releasedAt) {
        // Compares the gap between two releases, not the total time, with a tolerance of one and a
        // half frames (0.025 s).
        EXPECT_NEAR(at - previous, meltTime, 1.5 / 60.0);
        previous = at;
    }
    EXPECT_EQ(StockText(), "0");
    EXPECT_FALSE(Smoking());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(MeltingInfoTest, UpgradeShortensMeltingAndAddsAPiece)
{
    BuildFurnace();
    const float before = m_melting->GetMeltEff();
    m_melting->Upgrade();
    EXPECT_EQ(m_melting->level(), 2);
    EXPECT_EQ(LocalSave::GetInt(MeltingInfo::MELTINGLEVEL, -1), 2);
    // An upgrade also puts one piece into the stock, so an empty furnace has 1 afterwards, and
    // that must be saved too.
    EXPECT_EQ(m_melting->meltInfo()->Num(), 1);
    EXPECT_EQ(LocalSave::GetInt(MeltInfo::MELTINGNUM, -1), 1);
    EXPECT_FLOAT_EQ(m_melting->GetMeltEff(), RefMelt::cacheMap.Find(2)->waitTime);
    EXPECT_LT(m_melting->GetMeltEff(), before);
}

TEST_F(MeltingInfoTest, LevelBeyondTheTableKeepsTheLastMeltingTime)
{
    LocalSave::SetInt(MeltingInfo::MELTINGLEVEL, 99);
    BuildFurnace();
    float lastTime = 0.0f;
    // The loop ends with the time of the last entry, which relies on the table being walked up to
    // its highest level.
    for (const auto& [level, record] : RefMelt::cacheMap) {
        lastTime = record.waitTime;
    }
    EXPECT_FLOAT_EQ(m_melting->GetMeltTime(), lastTime);
}

TEST_F(MeltingInfoTest, StoredStockShowsAndMeltsOnTheFirstFrame)
{
    LocalSave::SetInt(MeltInfo::MELTINGNUM, 7);
    BuildFurnace();
    EXPECT_EQ(StockText(), "7");
    // A single frame must already move the timer and start the smoke, without a new arrival to set
    // the furnace going.
    Tick(1);
    EXPECT_GT(m_melting->meltInfo()->CurTime(), 0.0f);
    EXPECT_TRUE(Smoking());
}

TEST_F(MeltingInfoTest, ArrivalsCountAndOpenATwoSecondSmokeWindow)
{
    BuildFurnace();
    // The two calls together stand for one arriving piece: the stock rises by one, not two, and
    // the smoke window opens.
    m_melting->MeltStart();
    m_melting->Fresh();
    EXPECT_EQ(m_melting->meltInfo()->Num(), 1);
    EXPECT_TRUE(m_melting->IsIngot());
    // 119 frames are 1.98 seconds, just inside the two-second window; two more make 2.02 seconds,
    // just outside it.
    Tick(119);
    EXPECT_TRUE(m_melting->IsIngot());
    Tick(2);
    EXPECT_FALSE(m_melting->IsIngot());
}

TEST_F(MeltingInfoTest, IntakePointsAreHandedOutInTurn)
{
    BuildFurnace();
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        xs.push_back(m_melting->GetInPos().x);
    }
    // The furnace stands at x = 10 and the points at -1, 0 and 1 from it, which gives 9, 10 and
    // 11; the fourth request wraps around to the first point.
    EXPECT_EQ(xs, (std::vector<float>{9.0f, 10.0f, 11.0f, 9.0f}));
    EXPECT_EQ(m_melting->GetEndPos(), glm::vec3(10.0f, 0.5f, -5.0f));
}

TEST_F(MeltingInfoTest, FurnaceWithoutChildrenDoesNothing)
{
    // Without any children there is no pot, so meltInfo() is null and the intake point falls back
    // to the origin. The calls in between must simply have no effect.
    m_furnace = Eng().GetScene().CreateObject("Melting pot");
    m_melting = std::make_unique<MeltingInfo>(m_furnace, nullptr);
    m_melting->Fresh();
    m_melting->MeltStart();
    Tick(10);
    EXPECT_EQ(m_melting->meltInfo(), nullptr);
    EXPECT_EQ(m_melting->GetInPos(), glm::vec3(0.0f));
}

} // namespace

namespace {

// The shipped factory's furnace with three floors built.
class MeltingInFactoryTest : public GameTest {};

TEST_F(MeltingInFactoryTest, FloorsTakeIngotsInTurnAndANewFloorJoinsTheTurn)
{
    for (const char* key : {"Floor_Sword", "Floor_Axe", "Floor_Shield"}) {
        LocalSave::SetInt(key, 1);
    }
    // The loop below has no time limit, so the stock has to cover all nine releases; 20 leaves
    // some to spare.
    LocalSave::SetInt(MeltInfo::MELTINGNUM, 20);
    RefDataMgr::Instance().InitBasic();
    InstantiateMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    FactoryMgr::Instance().Init();
    FactoryViewMgr::Instance().Init();
    const std::vector<engine::SplinePath*>& lines = *FactoryViewMgr::Instance().GetSpLine();
    MeltInfo* pot = FactoryViewMgr::Instance().currentFactoryView()->meltingInfo()->meltInfo();
    ASSERT_NE(pot, nullptr);

    std::vector<int> order;
    // Ticks until `order` holds count entries in total, noting for each released ingot the index
    // of the line it follows, or -1 if its path is not among the factory's lines.
    auto melt = [&](size_t count) {
        int last = pot->Num();
        while (order.size() < count) {
            Eng().Tick(1.0f / 60.0f);
            FactoryViewMgr::Instance().Update();
            // Only a drop counts as a release, because the stock may also rise while the factory
            // is running.
            const bool released = pot->Num() < last;
            last = pot->Num();
            if (released) {
                auto it = std::find(lines.begin(), lines.end(), pot->SpFollow()->Path());
                order.push_back(it != lines.end() ? static_cast<int>(it - lines.begin()) : -1);
            }
        }
    };
    melt(5);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    melt(6);
    Send::SendMsg(SendType::OnFloorUpgrade, {3});
    melt(9);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 3, 0, 1}));
}

} // namespace
