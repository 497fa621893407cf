/*
 * Checks how the engine's tween runner moves values over time and how a tween ends. Each test
 * starts tweens on a shared window object, steps the engine by a number of frames, and then looks
 * at the animated value, the completion callback and the runner's count. A tween ends by
 * completing, by being killed or by losing its target, and only completing calls back.
 */
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TweenRunner.h"
#include "engine/UIRect.h"

#include "support/EngineTest.h"

namespace {

using engine::Ease;
using engine::TweenRunner;
using engine::Vec3;

class TweenRunnerTest : public EngineTest {
protected:
    TweenRunner& Tweens() { return Eng().Tweens(); }
    // The base fixture is constructed first, so the scene is already there when this initializer
    // runs.
    engine::GameObject* window = GetScene().CreateObject("Window");
};

TEST_F(TweenRunnerTest, CompletesOnUnscaledTimeAtTheExactEndValueThenCallsBack)
{
    Eng().GetTime().SetTimeScale(0.0f);
    auto* group = window->AddComponent<engine::FadeGroup>();
    group->SetAlpha(0.0f);
    int done = 0;
    float alphaAtDone = -1.0f;
    Tweens().Fade(*group, 1.0f, 0.3f, Ease::Linear, [&] {
        ++done;
        // Reading alpha inside the callback shows that the end value is set before the callback
        // runs.
        alphaAtDone = group->Alpha();
    });
    Tweens().LocalMove(window->GetTransform(), Vec3(0.0f, 100.0f, 0.0f), 0.3f);

    // Nine frames are half of 0.3 s at 60 frames a second, so the second nine finish the tween.
    Run(9);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f) << "game time is frozen, the tween is not";
    EXPECT_EQ(done, 0);
    Run(9);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(alphaAtDone, 1.0f);
    EXPECT_EQ(window->GetTransform().LocalPosition(), Vec3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(Tweens().Count(), 0u);
    Run(10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenRunnerTest, KilledTweenStopsWhereItIsWithoutCompleting)
{
    int done = 0;
    engine::TweenId scale = Tweens().Scale(window->GetTransform(), 0.0f, 1.0f, Ease::OutQuad, [&] { ++done; });
    Run(30);
    ASSERT_TRUE(Tweens().IsRunning(scale));
    float halfway = window->GetTransform().LocalScale().x;
    // At t = 0.5 the curve gives 1 - 0.5 * 0.5 = 0.75, so a scale going from 1 to 0 stands at
    // 0.25.
    EXPECT_NEAR(halfway, 0.25f, 1e-3f) << "out-quad is three quarters of the way at half time";
    Tweens().Kill(scale);
    Run(60);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(Tweens().IsRunning(scale));
    EXPECT_EQ(window->GetTransform().LocalScale(), Vec3(halfway));

    // Kill from a completion, and KillAll, drop the others without completing them.
    engine::TweenId other = Tweens().Scale(window->GetTransform(), 2.0f, 1.0f, Ease::Linear, [&] { ++done; });
    // This kill happens while the runner is handling a completion, so its list must tolerate a
    // removal at that moment.
    Tweens().Scale(window->GetTransform(), 1.0f, 0.1f, Ease::Linear, [&] { Tweens().Kill(other); });
    Run(60);
    EXPECT_EQ(done, 0);
    Tweens().Fade(*window->AddComponent<engine::FadeGroup>(), 0.0f, 0.5f, Ease::Linear, [&] { ++done; });
    Tweens().KillAll();
    Run(60);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenRunnerTest, OutBackOvershootsAndAnchoredMoveLandsExactly)
{
    auto* rect = window->AddComponent<engine::UIRect>();
    rect->SetAnchoredPosition(engine::Vec2(0.0f));
    bool overshot = false;
    Tweens().AnchorMove(*rect, engine::Vec2(200.0f, 0.0f), 0.5f, Ease::OutBack);
    // Forty frames outlast the 30 of the tween; the overshoot is brief, so each frame is looked
    // at.
    for (int frame = 0; frame < 40; ++frame) {
        Run(1);
        overshot = overshot || rect->AnchoredPosition().x > 200.0f;
    }
    EXPECT_TRUE(overshot);
    EXPECT_NEAR(rect->AnchoredPosition().x, 200.0f, 1e-3f);
}

TEST_F(TweenRunnerTest, TweenOnADestroyedObjectIsDropped)
{
    int done = 0;
    Tweens().LocalMove(window->GetTransform(), Vec3(5.0f), 0.2f, Ease::Linear, [&] { ++done; });
    Run(3);
    // The tween is a quarter done here; it must let go of the target without touching it again.
    GetScene().Destroy(window);
    Run(30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens().Count(), 0u);
}

} // namespace
