/*
 * Checks the effects that FXMgr plays: bursts requested by a PlayFX message, and synthesis flights
 * started by a direct call. A burst appears at its point and goes back to the InstantiateMgr pool
 * after two seconds. A flight moves its effect to the target, deactivates it and then runs a
 * callback a fifth of a second later. Init has to run before either is used, and the tests advance
 * engine time to watch each stage.
 */
#include "core/InstantiateMgr.h"
#include "core/Send.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/UIRoot.h"
#include "scene/FXMgr.h"
#include "support/GameTest.h"

namespace {

class FXMgrTest : public GameTest {
protected:
    FXMgrTest() { FXMgr::Instance().Init(); }

    // Goes through the message and not a direct call, so the payload order of name, then position,
    // is tested too.
    static void Play(const std::string& name, glm::vec3 pos) { Send::SendMsg(SendType::PlayFX, {name, pos}); }
};

TEST_F(FXMgrTest, CoinBurstPlaysAtThePointAndReturnsAfterTwoSeconds)
{
    Play("Coin", {1.0f, 2.0f, 3.0f});
    engine::ParticleSystem* fx = FXMgr::Instance().GetCoinFX();
    ASSERT_NE(fx, nullptr);
    engine::GameObject& go = fx->gameObject();
    EXPECT_EQ(go.Name(), "GetCoinFX(Clone)");
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_TRUE(fx->IsPlaying());
    // Counted while the burst is out, so its return must raise the number by exactly one.
    const size_t idle = InstantiateMgr::Instance().IdleCount("GetCoinFX");

    // The two checks, at 1.95 s and 2.05 s, bracket the two second life.
    RunSeconds(1.95f);
    EXPECT_TRUE(go.ActiveSelf());
    RunSeconds(0.1f);
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_EQ(InstantiateMgr::Instance().IdleCount("GetCoinFX"), idle + 1);
}

TEST_F(FXMgrTest, EachBurstReturnsTwoSecondsAfterItsOwnStart)
{
    Play("EXP", {0.0f, 0.0f, 0.0f});
    // Kept now because the getter hands out the latest burst, which the second Play replaces.
    engine::GameObject* first = &FXMgr::Instance().GetEXPFX()->gameObject();
    RunSeconds(1.0f);
    Play("EXP", {0.0f, 1.0f, 0.0f});
    engine::GameObject* second = &FXMgr::Instance().GetEXPFX()->gameObject();
    ASSERT_NE(first, second);

    // The first burst is now 2.05 s old and the second 1.05 s. One more second takes the second
    // past its own limit.
    RunSeconds(1.05f);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    RunSeconds(1.0f);
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(FXMgrTest, OtherNamesPlayNothing)
{
    // "Syn" works for ShowSynFX below but is not a burst name here.
    for (const char* name : {"Syn", "Gold", ""}) {
        Play(name, {0.0f, 0.0f, 0.0f});
    }
    EXPECT_EQ(FXMgr::Instance().GetCoinFX(), nullptr);
    EXPECT_EQ(FXMgr::Instance().GetEXPFX(), nullptr);
    EXPECT_EQ(InstantiateMgr::Instance().IdleCount("GetCoinFX"), 0u);
    EXPECT_EQ(InstantiateMgr::Instance().IdleCount("GetEXPFX"), 0u);
}

TEST_F(FXMgrTest, PayloadOfWrongTypesIsLoggedAndIgnored)
{
    // First a number in place of the name, then a number in place of the position. Each bad
    // message logs one error.
    Send::SendMsg(SendType::PlayFX, {1, glm::vec3(0.0f)});
    Send::SendMsg(SendType::PlayFX, {std::string("Coin"), 2.0f});
    EXPECT_EQ(FXMgr::Instance().GetCoinFX(), nullptr);
    EXPECT_EQ(m_log.Texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(FXMgrTest, SynthesisStartingNearItsTargetEndsAtOnceAndActsAfterAFifthOfASecond)
{
    int calls = 0;
    FXMgr::Instance().ShowSynFX("Syn", {0.2f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&calls] { ++calls; });
    engine::GameObject& go = FXMgr::Instance().SynFX()->gameObject();
    EXPECT_FALSE(go.ActiveSelf());
    // The effect is 0.2 from its target, which counts as arrived, so it is never moved from its
    // start.
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(0.2f, 0.0f, 0.0f));
    RunSeconds(0.15f);
    EXPECT_EQ(calls, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(calls, 1);
}

// Both ends are 5 from the origin. A straight flight would pass about 3.54 from it halfway, so a
// constant radius shows that the path is an arc.
TEST_F(FXMgrTest, SynthesisFlightKeepsItsDistanceFromTheOrigin)
{
    bool done = false;
    FXMgr::Instance().ShowSynFX("Syn", {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, [&done] { done = true; });
    engine::GameObject& go = FXMgr::Instance().SynFX()->gameObject();
    float nearest = 10.0f;
    float farthest = 0.0f;
    // The limit of 120 frames stops the loop if the flight never ends.
    for (int frame = 0; frame < 120 && go.ActiveSelf(); ++frame) {
        Run(1);
        const float radius = glm::length(go.GetTransform().Position());
        nearest = std::min(nearest, radius);
        farthest = std::max(farthest, radius);
    }
    EXPECT_NEAR(nearest, 5.0f, 1e-3f);
    EXPECT_NEAR(farthest, 5.0f, 1e-3f);
    EXPECT_FALSE(go.ActiveSelf());
    // Slightly longer than the 0.2 s wait between arrival and callback.
    RunSeconds(0.25f);
    EXPECT_TRUE(done);
}


class FXMgrFlightTest : public FXMgrTest, public ::testing::WithParamInterface<float> {};

TEST_P(FXMgrFlightTest, AFlightBetweenInterfacePointsFliesUnderTheInterfaceRootAndLeavesItAfter)
{
    // Particles are kept only when the screen counts as drawn; without this the particle check
    // below would find none.
    Eng().GetScreen().SetDrawn(true);
    engine::GameObject* canvas = Eng().GetScene().CreateObject("Canvas");
    canvas->AddComponent<engine::UIRoot>();
    bool done = false;
    FXMgr::Instance().ShowSynFX("Syn", {-300.0f, -800.0f, 0.0f}, {200.0f, 700.0f, 0.0f}, [&done] { done = true; },
                                &canvas->GetTransform());
    engine::GameObject& go = FXMgr::Instance().SynFX()->gameObject();
    EXPECT_EQ(go.GetTransform().Parent(), &canvas->GetTransform());
    EXPECT_EQ(go.GetTransform().Position(), glm::vec3(-300.0f, -800.0f, 0.0f));
    Run(3, GetParam());
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_FALSE(FXMgr::Instance().SynFX()->Particles().empty()) << "the flight shows while it flies";
    // Allows 10 s at the shorter frame time and 20 s at the longer one before giving up.
    for (int frame = 0; frame < 600 && go.ActiveSelf(); ++frame) {
        Run(1, GetParam());
    }
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_EQ(go.GetTransform().Parent(), nullptr) << "a recovered effect no longer belongs to the interface";
    RunSeconds(0.25f, GetParam());
    EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FXMgrFlightTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

/// Effects whose templates the assets root does not hold.
class FXMgrWithoutEffects : public GameTest {
protected:
    FXMgrWithoutEffects()
    {
        // The root is switched before Init, so the manager never sees the usual templates.
        Eng().GetAssets().SetRoot(FORGEYARD_TEST_FIXTURE_DIR);
        FXMgr::Instance().Init();
    }
};

TEST_F(FXMgrWithoutEffects, ASynthesisFlightWithoutItsEffectStillArrives)
{
    int calls = 0;
    FXMgr::Instance().ShowSynFX("Syn", {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, [&calls] { ++calls; });
    // No frame has run yet: without an effect to fly, the callback comes during the call itself,
    // with no fifth of a second's wait.
    EXPECT_EQ(calls, 1) << "a delivery waiting on the flight is not lost";
}

} // namespace
