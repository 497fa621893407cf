/*
 * Checks that an animation clip's "ShowUI" event reaches the AnimationEvent component beside the
 * Animator and activates the "capacity" child of their parent. Direct calls cover the cases where
 * there is nothing to reveal.
 */
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scene/AnimationEvent.h"
#include "support/GameTest.h"

namespace {

class AnimationEventTest : public GameTest {};

TEST_F(AnimationEventTest, ShowUIEventRevealsTheParentsCapacityChild)
{
    engine::Scene& scene = Eng().GetScene();
    engine::GameObject* cart = scene.CreateObject("Minecar");
    engine::GameObject* capacity = scene.CreateObject("capacity", &cart->GetTransform());
    capacity->SetActive(false);
    engine::GameObject* body = scene.CreateObject("Body", &cart->GetTransform());
    auto* anim = body->AddComponent<engine::Animator>();
    body->AddComponent<AnimationEvent>();
    engine::AnimationClip clip;
    clip.duration = 0.5f;
    clip.events.push_back({0.25f, "ShowUI"});
    anim->AddState("fall", clip);
    anim->Play("fall");

    // The event is at 0.25 s, so ten frames must fall short of it and twenty must pass it. That
    // holds for frames of 0.0125 s up to just under 0.025 s.
    Run(10);
    EXPECT_FALSE(capacity->ActiveSelf());
    Run(10);
    EXPECT_TRUE(capacity->ActiveSelf());
}

TEST_F(AnimationEventTest, WithoutParentOrCapacityNothingHappens)
{
    engine::Scene& scene = Eng().GetScene();
    auto* lone = scene.CreateObject("Lone")->AddComponent<AnimationEvent>();
    lone->ShowUI();
    engine::GameObject* parent = scene.CreateObject("Parent");
    auto* child = scene.CreateObject("Child", &parent->GetTransform())->AddComponent<AnimationEvent>();
    child->OnAnimationEvent("ShowUI");
    child->OnAnimationEvent("Other");
    // The parent still has just its one child, so no capacity object was created.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
}

} // namespace
