/*
 * Runs the animator on one small prefab whose states cover the clip kinds, events, a trigger and a
 * bool flag. The tests advance the engine frame by frame and then look at the transform, the
 * recorded events and the current state. Two groups are repeated at 60 and 30 frames a second, so
 * results must not depend on the frame time. The last group checks that an animator with nothing
 * to play leaves the list of live components and returns when it is given work.
 */
#include "engine/AnimationEventListener.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Animator;
using engine::Vec3;

// A component that is also a listener, so sitting on the animator's own object is enough for it to
// receive the clip events.
class EventLog : public engine::Component, public engine::AnimationEventListener {
public:
    void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
    std::vector<std::string> events;
};

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest()
    {
        // The rest position is (1, 0, 0), not the origin, so a clip that overwrote the position
        // instead of adding to it would show. "show" has no next state and does not loop, which
        // makes it the clip that ends and holds.
        nlohmann::json node = R"({
          "name": "Horse", "position": [1, 0, 0],
          "components": [
            { "type": "Animator", "defaultState": "idle",
              "states": {
                "idle": { "kind": "none" },
                "run":  { "kind": "bob", "amount": [0, 0.5, 0], "duration": 0.5, "loop": true },
                "eat":  { "kind": "scalePulse", "amount": 0.2, "duration": 1.0, "next": "idle",
                          "events": [ { "time": 0.5, "name": "Chew" }, { "time": 1.0, "name": "Done" } ] },
                "show": { "kind": "grow", "amount": 0, "duration": 0.5 },
                "walk": { "kind": "bob", "amount": [0, 0.5, 0], "duration": 0.5, "loop": true,
                          "events": [ { "time": 0.25, "name": "Step" } ] } },
              "triggers": { "eat": "eat" },
              "bools": { "isRunning": { "true": "run", "false": "idle" } } } ] })"_json;
        // The prefab is local and gone after this constructor, so the tests work only with the
        // instance made from it.
        engine::Prefab prefab("Horse", "Horse", node);
        horse = GetScene().Instantiate(&prefab);
        animator = horse->GetComponent<Animator>();
        log = horse->AddComponent<EventLog>();
    }

    engine::GameObject* horse = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorTest, BoolFlagsSwitchStatesAndIdleRestoresTheRestPose)
{
    ASSERT_NE(animator, nullptr);
    Run(1);
    EXPECT_EQ(animator->CurrentState(), "idle");

    animator->SetBool("isRunning", true);
    EXPECT_TRUE(animator->GetBool("isRunning"));
    EXPECT_EQ(animator->CurrentState(), "run");
    Run(8); // a quarter cycle past: at the top of the bob
    EXPECT_NEAR(horse->GetTransform().LocalPosition().y, 0.5f, 0.02f);
    EXPECT_TRUE(animator->IsPlaying("run"));

    // Something else moves the object meanwhile; the bob adds to it.
    horse->GetTransform().SetLocalPosition(horse->GetTransform().LocalPosition() + Vec3(2.0f, 0.0f, 0.0f));
    Run(30);
    // The rest position 1 plus the outside move of 2 gives 3; a bob that wrote absolute positions
    // would have pulled x back to 1.
    EXPECT_NEAR(horse->GetTransform().LocalPosition().x, 3.0f, 1e-5f);

    animator->SetBool("isRunning", true);
    EXPECT_TRUE(animator->IsPlaying("run")) << "setting the same value does not restart";
    animator->SetBool("isRunning", false);
    EXPECT_EQ(animator->CurrentState(), "idle");
    // Leaving the clip takes away its own offset and nothing else.
    EXPECT_NEAR(horse->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, TriggerPlaysItsStateFiresEventsOnceAndMovesOn)
{
    Run(1);
    animator->SetTrigger("eat");
    EXPECT_EQ(animator->CurrentState(), "eat");
    Run(30);
    EXPECT_EQ(log->events, std::vector<std::string>{"Chew"});
    // The pulse peaks halfway through the clip, at 1 plus the amount 0.2.
    EXPECT_NEAR(horse->GetTransform().LocalScale().x, 1.2f, 0.01f);
    // One frame more than the second half needs, so that small errors in the summed time cannot
    // leave the clip just short of its end.
    Run(31);
    EXPECT_EQ(log->events, (std::vector<std::string>{"Chew", "Done"}));
    EXPECT_EQ(animator->CurrentState(), "idle") << "the clip's next state";
    EXPECT_EQ(horse->GetTransform().LocalScale(), Vec3(1.0f));

    animator->Play("eat");
    // At 1/60 s a frame, 40 frames are about 0.67 s: past "Chew" at 0.5 but short of "Done" at
    // 1.0. Each of the two runs therefore adds one event, taking the count from 2 to 4.
    Run(40);
    animator->Rewind();
    Run(40);
    EXPECT_EQ(log->events.size(), 4u) << "rewinding arms the events again";

    // Unknown trigger and state names change nothing and log nothing.
    animator->SetTrigger("unknown");
    animator->Play("missing");
    EXPECT_TRUE(animator->IsPlaying("eat"));
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(AnimatorTest, NonLoopingClipHoldsItsLastPose)
{
    Run(1);
    animator->Play("show");
    // Play applies the first pose at once, so the object is not shown at full size for a frame
    // before it starts to grow.
    EXPECT_EQ(horse->GetTransform().LocalScale(), Vec3(0.0f));
    Run(60);
    EXPECT_EQ(horse->GetTransform().LocalScale(), Vec3(1.0f));
    // A finished clip is no longer playing, yet its state stays current because it names no next
    // one.
    EXPECT_FALSE(animator->IsPlaying("show"));
    EXPECT_EQ(animator->CurrentState(), "show");
}

class AnimatorLoopTest : public AnimatorTest, public ::testing::WithParamInterface<float> {};

TEST_P(AnimatorLoopTest, LoopingClipWrapsWithARemainderHoweverLongTheFrame)
{
    const float dt = GetParam();
    Run(1, dt);
    animator->Play("walk");
    // Steps fall at 0.25, 0.75, 1.25 and 1.75 s, four in two seconds at either frame rate.
    RunSeconds(2.0f, dt);
    EXPECT_EQ(log->events.size(), 4u) << "one step per half-second cycle";

    // The huge values would hang a loop that steps through one cycle at a time, and their cycle
    // count does not fit an integer.
    for (float longFrame : {0.6f, 1.2f, 1e7f, 1e9f, 1e30f}) {
        size_t before = log->events.size();
        Run(1, longFrame);
        // The rest of the current cycle, the skipped whole cycles once, the remainder.
        EXPECT_LE(log->events.size() - before, 3u) << longFrame;
        EXPECT_GE(log->events.size() - before, 1u) << longFrame;
        // The remainder has to stay finite, or the position would be ruined for good.
        EXPECT_TRUE(std::isfinite(horse->GetTransform().LocalPosition().y)) << longFrame;
        EXPECT_LE(std::abs(horse->GetTransform().LocalPosition().y), 0.5f + 1e-4f) << longFrame;
        EXPECT_TRUE(animator->IsPlaying("walk")) << longFrame;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AnimatorLoopTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

/// A way to give an idle animator something to play, the state it then plays, and the
/// bob's height a quarter cycle later (none: the "show" clip grows again instead).
struct WakeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the animator
    // passed in.
    void (*wake)(Animator&);
    const char* plays;
    std::optional<float> height;
};

class AnimatorWakeTest : public AnimatorTest, public ::testing::WithParamInterface<std::tuple<WakeCase, float>> {
protected:
    // Searches the scene's list of live components, where absence means the animator gets no frame
    // updates.
    bool Live() const
    {
        const auto& list = engine::Engine::Instance().GetScene().LiveComponents();
        return std::find(list.begin(), list.end(), animator) != list.end();
    }
};

TEST_P(AnimatorWakeTest, AnimatorWithNothingToPlayLeavesTheLoopUntilGivenSomething)
{
    const auto& [wakeCase, dt] = GetParam();
    Run(1, dt);
    animator->Play("show");
    // Twice the length of the clip, so it has surely ended at both frame rates.
    RunSeconds(1.0f, dt);
    EXPECT_FALSE(Live()) << "a clip that ran to its end needs no frames";
    EXPECT_EQ(horse->GetTransform().LocalScale(), Vec3(1.0f));

    wakeCase.wake(*animator);
    // No frame has run since the call, so the animator must rejoin the list within the call
    // itself.
    EXPECT_TRUE(Live());
    // A quarter of the 0.5 s cycle, where the bob is at its top. The tolerance below covers the
    // rounding to whole frames.
    RunSeconds(0.125f, dt);
    EXPECT_TRUE(animator->IsPlaying(wakeCase.plays));
    if (wakeCase.height) {
        EXPECT_NEAR(horse->GetTransform().LocalPosition().y, *wakeCase.height, 0.03f);
        RunSeconds(1.0f, dt);
        EXPECT_TRUE(Live()) << "a looping clip stays";
    } else {
        // About 0.45 after a quarter of the time means the growth is faster at the start than at
        // the end.
        EXPECT_NEAR(horse->GetTransform().LocalScale().x, 0.45f, 0.05f) << "a quarter of the way through growing again";
        RunSeconds(0.5f, dt);
        EXPECT_EQ(horse->GetTransform().LocalScale(), Vec3(1.0f));
        EXPECT_FALSE(Live());
    }
}

const WakeCase WAKE_CASES[] = {
    {"Play", [](Animator& a) { a.Play("run"); }, "run", 0.5f},
    {"Trigger",
     [](Animator& a) {
         // The prefab has no trigger for "run", so this also shows that one added later works.
         a.AddTrigger("go", "run");
         a.SetTrigger("go");
     },
     "run", 0.5f},
    {"Bool", [](Animator& a) { a.SetBool("isRunning", true); }, "run", 0.5f},
    {"Rewind", [](Animator& a) { a.Rewind(); }, "show", std::nullopt},
    // At the end of the new looping clip, so it wraps and goes on.
    {"SameStateMadeLooping",
     [](Animator& a) {
         engine::AnimationClip run;
         run.kind = engine::ClipKind::Bob;
         run.amount = Vec3(0.0f, 0.5f, 0.0f);
         run.duration = 0.5f;
         run.loop = true;
         // Replaces the clip of the current state without calling Play. The time already stands at
         // the end, so the new looping clip wraps to its start and reaches the top 0.125 s later.
         a.AddState("show", run);
     },
     "show", 0.5f},
};

INSTANTIATE_TEST_SUITE_P(Wakes, AnimatorWakeTest,
                         ::testing::Combine(::testing::ValuesIn(WAKE_CASES),
                                            ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f)),
                         [](const auto& testInfo) {
                             // Test names have to be unique, so the frame time is added to the
                             // case name: 1/30 is about 0.033 and gives "At30", 1/60 is about
                             // 0.017 and gives "At60".
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) > 0.02f ? "At30" : "At60");
                         });

} // namespace
