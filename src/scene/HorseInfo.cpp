/*
 * Adds up frame time until a randomly drawn wait has passed, triggers the animation and draws the
 * next wait.
 */
#include "scene/HorseInfo.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

HorseInfo::HorseInfo(engine::GameObject* itemGO_)
    : itemGO(itemGO_), anim(itemGO_->GetComponentInChildren<engine::Animator>(true)), waitTime(NextWaitTime())
{
}

float HorseInfo::NextWaitTime() { return static_cast<float>(engine::Engine::Instance().GetRandom().RangeInclusive(8, 14)); }

void HorseInfo::Update()
{
    curTime += engine::Engine::Instance().GetTime().DeltaTime();
    if (curTime < waitTime) {
        return;
    }
    // Overshoot is dropped: reaching 9.02 against a wait of 9 does not shorten the next pause.
    curTime = 0.0f;
    if (anim != nullptr) {
        anim->SetTrigger("eat");
    }
    waitTime = NextWaitTime();
}
