/*
 * Drives a floor's view frame by frame and checks what a player would see and what gets saved:
 * forging, sales, earnings pop-ups, signs, belts and the count of waiting ingots. The fixture
 * starts the managers, takes the floor's model from the current factory, and joins it to a pooled
 * "Floor" object through a FloorView. From there a test sets the number of waiting ingots, ticks
 * the engine and then the view, and reads the result back from scene children, the local save or
 * the recorded coin messages. Build has to run before a test uses the model, the object or the
 * view.
 */
#include "core/InstantiateMgr.h"
#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/TextMesh.h"
#include "factory/CurrencyMgr.h"
#include "factory/FactoryInfo.h"
#include "factory/FactoryMgr.h"
#include "factory/FloorInfo.h"
#include "refdata/RefDataMgr.h"
#include "scene/FloorView.h"
#include "scene/FxEarnProxy.h"
#include "scene/MoveProxy.h"
#include "support/GameTest.h"

#include <memory>
#include <vector>

namespace {

// A shipped floor object bound to the current factory's floor of one type, ticked by hand
// the way the factory view ticks it.
class FloorViewTest : public GameTest {
protected:
    // The level is saved first and the managers are initialised after it, because the model is
    // looked up from the factory they set up. Returns void because the ASSERT macros can only be
    // used in functions that return nothing.
    void Build(FloorType type, int level)
    {
        LocalSave::SetInt("Floor_" + ToString(type), level);
        RefDataMgr::Instance().InitBasic();
        CurrencyMgr::Instance().Init();
        FactoryMgr::Instance().Init();
        Send::RegisterMsg(SendType::FloorEarnCoin, BroadcastCallBack::Bind(this, &FloorViewTest::FloorEarnCoin));
        m_model = FactoryMgr::Instance().GetCurrentFactoryInfo()->GetFloorInfoFromID(static_cast<int>(type));
        ASSERT_NE(m_model, nullptr);
        m_go = ObjectPool::Instance().Get("Floor", "Floor", nullptr, false);
        ASSERT_NE(m_go, nullptr);
        m_view = std::make_unique<FloorView>(m_go, type);
        m_view->SetData(m_model, 5.0f);
    }

    // The engine is ticked before the view, so that Update works with the time of the frame just
    // begun.
    void Tick(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i) {
            Eng().Tick(dt);
            m_view->Update();
        }
    }

    // Keeps a copy of each payload in order of arrival, so that a test can check both how many
    // sales were announced and what they carried.
    void FloorEarnCoin(const Payload& objs) { m_earned.push_back(objs); }

    /// Names of the active objects carrying a weapon mover.
    std::vector<std::string> MovingWeapons() const
    {
        std::vector<std::string> names;
        for (engine::Component* component : engine::Engine::Instance().GetScene().AllComponents()) {
            // Movers that are inactive or disabled are skipped, so a weapon stops being listed
            // once its trip is over even if its object still exists in the scene.
            if (auto* mover = dynamic_cast<MoveProxy*>(component); mover != nullptr && mover->IsActiveAndEnabled()) {
                names.push_back(mover->gameObject().Name());
            }
        }
        return names;
    }

    std::string CountText() const
    {
        auto* text = m_go->Find("House/UI/imgBG/txtNum")->GetComponent<engine::TextMesh>();
        return text->GetText();
    }

    // The model and the object are plain pointers to things obtained from the factory and the
    // pool; the view is what the fixture itself owns.
    FloorInfo* m_model = nullptr;
    engine::GameObject* m_go = nullptr;
    std::unique_ptr<FloorView> m_view;
    std::vector<Payload> m_earned;
};

TEST_F(FloorViewTest, ForgesOneWeaponPerNeedTimeWhileIngotsWait)
{
    Build(FloorType::Sword, 1);
    const float needTime = m_model->needTime;
    ASSERT_GT(needTime, 0.0f);
    m_view->SetGetnum(3);

    std::vector<double> forgedAt;
    std::vector<std::string> counts;
    int last = 3;
    // Runs for four forging times with three ingots, so a forging from an empty stock would show
    // up as a fourth entry. With a need time of 2 seconds this would be 120 * 4 = 480 frames.
    for (int frame = 1; frame <= static_cast<int>(needTime * 60.0f) * 4; ++frame) {
        // One frame per step, so that a change of the count is stamped with the time of the very
        // frame it happened in.
        Tick(1);
        if (m_view->getnum() != last) {
            last = m_view->getnum();
            forgedAt.push_back(Eng().GetTime().GameTime());
            counts.push_back(CountText());
        }
    }
    ASSERT_EQ(forgedAt.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The times are compared with multiples of the need time counted from the start, not with
        // the previous forging. The tolerance stays at one and a half frames (0.025 s), so a small
        // delay repeated in each cycle would add up and fail.
        EXPECT_NEAR(forgedAt[i], needTime * static_cast<float>(i + 1), 1.5 / 60.0);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "0"}));
    // The fallback of -1 tells a saved 0 apart from a key that was not written at all.
    EXPECT_EQ(LocalSave::GetInt(m_view->GetNumKey(), -1), 0);
    EXPECT_FLOAT_EQ(m_go->Find("House/UI/imgBG/imgProgress")->GetComponent<engine::Image>()->FillAmount(), 0.0f);
    EXPECT_FALSE(m_go->Find("House/House/Smoke")->GetComponent<engine::ParticleSystem>()->IsPlaying());
}

TEST_F(FloorViewTest, SellsWeaponWhenNoOrderWantsIt)
{
    Build(FloorType::Axe, 1);
    m_view->SetGetnum(1);
    const double gain = m_model->gain;
    ASSERT_GT(gain, 0.0);
    // The cast drops any part of a frame, so one frame is added to be past the forging moment.
    Tick(static_cast<int>(m_model->needTime * 60.0f) + 1);
    EXPECT_EQ(MovingWeapons(), (std::vector<std::string>{"Axe-LV1(Clone)"}));
    // Forging alone pays nothing: the coins must not be announced while the weapon is still on its
    // way.
    EXPECT_TRUE(m_earned.empty());

    // 150 frames are 2.5 seconds, enough for the weapon to finish its trip and be sold.
    Tick(150);
    EXPECT_TRUE(MovingWeapons().empty());
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Coin(), gain);
    ASSERT_EQ(m_earned.size(), 1u);
    EXPECT_EQ(m_earned[0], (Payload{1, static_cast<int>(gain)}));
    EXPECT_EQ(m_go->Find("House/Weapons box")->GetComponent<engine::Animator>()->CurrentState(), "BoxGet");
}

TEST_F(FloorViewTest, EarningsPopUpShowsShortNumberNearEarnPosForTwoSeconds)
{
    Build(FloorType::Sword, 1);
    m_view->ShowEarn(15000);
    ASSERT_EQ(m_view->EarnProxyList().size(), 1u);
    FxEarnProxy* pop = m_view->EarnProxyList()[0];
    ASSERT_NE(pop->TxtEarn(), nullptr);
    EXPECT_EQ(pop->TxtEarn()->GetText(), "+15.0K");
    EXPECT_EQ(pop->State(), ItemState::InUse);
    const glm::vec3 earnPos = m_go->Find("EarnPos")->GetTransform().Position();
    const glm::vec3 at = pop->transform().Position();
    // The pop-up may be shifted sideways by up to 0.25 from EarnPos, while its height and depth
    // must match.
    EXPECT_LE(std::abs(at.x - earnPos.x), 0.25f);
    EXPECT_FLOAT_EQ(at.y, earnPos.y);
    EXPECT_FLOAT_EQ(at.z, earnPos.z);

    // The two ticks bracket the two seconds: after 115 frames (1.92 s) the pop-up must still be
    // there, after 125 frames (2.08 s) it must be gone from the view's list as well.
    Tick(115);
    EXPECT_TRUE(pop->gameObject().ActiveSelf());
    Tick(10);
    EXPECT_FALSE(pop->gameObject().ActiveSelf());
    EXPECT_EQ(pop->State(), ItemState::None);
    EXPECT_TRUE(m_view->EarnProxyList().empty());
}

TEST_F(FloorViewTest, EachPopUpShowsTheGainOfItsOwnSaleWhenTheGainChangesOrReturns)
{
    Build(FloorType::Sword, 1);
    // The order matters: the same gain twice, then a different one, then the first again, so text
    // reused from an earlier sale would be noticed. The expected texts keep three digits, with a
    // suffix from the thousands on: 900 stays "+900", while 2500000 becomes "+2.50M".
    const std::pair<int, const char*> sales[] = {{15000, "+15.0K"}, {15000, "+15.0K"}, {900, "+900"},
                                                 {15000, "+15.0K"}, {2500000, "+2.50M"}};
    for (const auto& [gain, text] : sales) {
        m_view->ShowEarn(gain);
        // No frame passes between the sales, so the pop-ups pile up in the list and the newest is
        // at its end.
        const FxEarnProxy* pop = m_view->EarnProxyList().back();
        ASSERT_NE(pop->TxtEarn(), nullptr);
        EXPECT_EQ(pop->TxtEarn()->GetText(), text) << "gain " << gain;
    }
    EXPECT_EQ(m_view->EarnProxyList()[0]->TxtEarn()->GetText(), "+15.0K") << "an earlier pop-up keeps its text";
}

// Expected asset numbers for one level; the sign on the shop and the forged weapon are numbered
// separately, the weapon one higher in the cases used here.
struct LevelCase {
    int level;
    int sign;
    int weapon;
};

TEST_F(FloorViewTest, ShowsSignAndForgesWeaponAssetOfItsLevel)
{
    Build(FloorType::Shield, 1);
    // Levels 4 and 5 lie on either side of a change of asset, while 19 and 20 must share theirs.
    for (const LevelCase& c : {LevelCase{4, 0, 1}, LevelCase{5, 1, 2}, LevelCase{19, 3, 4}, LevelCase{20, 3, 4}}) {
        SCOPED_TRACE(c.level);
        m_model->SetLevel(c.level);
        m_view->FreshView();
        const std::string sign = "Shield-LV" + std::to_string(c.sign);
        ASSERT_NE(m_view->Weapon(), nullptr);
        EXPECT_EQ(m_view->Weapon()->Name(), sign);
        EXPECT_TRUE(m_view->Weapon()->ActiveSelf());
        // Counting the active children catches a sign of the previous level that was left switched
        // on, which looking at the current sign alone would miss.
        int shown = 0;
        for (engine::Transform* child : m_go->Find("House/ShopSign")->GetTransform().Children()) {
            shown += child->gameObject().ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);

        m_view->SetGetnum(1);
        m_view->CreateProduct();
        // Nothing is ticked in this test, so weapons from earlier cases are still moving; the last
        // one listed is taken as the new one.
        EXPECT_EQ(MovingWeapons().back(), "Shield-LV" + std::to_string(c.weapon) + "(Clone)");
    }
}

TEST_F(FloorViewTest, UsesTheBeltOfItsType)
{
    const std::pair<FloorType, const char*> cases[] = {
        {FloorType::Sword, "Belt1"}, {FloorType::Ring, "Belt5"}, {FloorType::Dagger, "Belt"}};
    // Needed for the managers it starts; the views checked below are separate ones, built on their
    // own pooled objects.
    Build(FloorType::Sword, 1);
    for (const auto& [type, belt] : cases) {
        SCOPED_TRACE(belt);
        engine::GameObject* go = ObjectPool::Instance().Get("Floor", "Floor", nullptr, false);
        FloorView view(go, type);
        for (const char* name : {"Belt1", "Belt", "Belt5"}) {
            EXPECT_EQ(go->Find(name)->ActiveSelf(), std::string(name) == belt) << name;
        }
    }
}

TEST_F(FloorViewTest, CountsOnlyObjectsTaggedOreAtBothFrameTimes)
{
    Build(FloorType::Sword, 1);
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        engine::GameObject* ingot = InstantiateMgr::Instance().GetFromObjectPool("Ore", "Ingot1");
        engine::GameObject* other = InstantiateMgr::Instance().GetFromObjectPool("Ore", "Ingot2");
        ASSERT_NE(ingot, nullptr);
        // Both pooled objects would count as ore, so the second loses its tag and differs from the
        // first in nothing the intake should care about except that.
        other->SetTag("Untagged");
        const int before = m_view->getnum();
        const glm::vec3 intake = m_go->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 3.0f);
        for (engine::GameObject* go : {ingot, other}) {
            // Starting 6 units ahead at 6 units per second, the objects reach the intake point
            // after one second and are 6 units past it when the two seconds end. A frame moves
            // them 0.1 units at 60 frames per second and 0.2 at 30.
            go->GetTransform().SetPosition(intake + glm::vec3(0.0f, 0.0f, 6.0f));
            go->SetActive(true);
        }
        // Slide both through the volume at the ingot speed, 6 units per second.
        for (int frame = 0; frame * dt < 2.0f; ++frame) {
            for (engine::GameObject* go : {ingot, other}) {
                go->GetTransform().SetPosition(go->GetTransform().Position() - glm::vec3(0.0f, 0.0f, 6.0f * dt));
            }
            Tick(1, dt);
        }
        EXPECT_EQ(m_view->getnum(), before + 1);
        // A counted ingot is switched off by the intake, while the untagged object passes through
        // and stays active.
        EXPECT_FALSE(ingot->ActiveSelf());
        EXPECT_TRUE(other->ActiveSelf());
        // Clears the leftovers, so the pass with the other frame time starts with nothing in the
        // way and no waiting ingots.
        other->SetActive(false);
        m_view->SetGetnum(0);
    }
}

TEST_F(FloorViewTest, WaitingIngotsSurviveARestart)
{
    Build(FloorType::Ring, 3);
    m_view->SetGetnum(4);
    const std::string key = m_view->GetNumKey();
    EXPECT_EQ(key, "Floor(Clone)_Ring_GetNum");
    // A second pooled object has the same name and the type is the same, so both views arrive at
    // the same save key. SetData is not called on it: the constructor alone must bring back the
    // count and its text.
    FloorView again(ObjectPool::Instance().Get("Floor", "Floor", nullptr, false), FloorType::Ring);
    EXPECT_EQ(again.getnum(), 4);
    EXPECT_EQ(again.ItemGO()->Find("House/UI/imgBG/txtNum")->GetComponent<engine::TextMesh>()->GetText(), "4");
}

} // namespace
