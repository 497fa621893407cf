#pragma once
// Receives the events of its object's animator clips. The event "ShowUI" reveals the
// "capacity" child of this object's parent (a minecar's capacity display).
//
// Life cycle: authored on an animated child; the Animator calls OnAnimationEvent while
// its clip plays. Holds no state.

#include "engine/AnimationEventListener.h"
#include "engine/Component.h"

#include <string>

class AnimationEvent : public engine::Component, public engine::AnimationEventListener {
public:
    void OnAnimationEvent(const std::string& name) override;
    /// Activates the parent's child "capacity"; nothing when there is none.
    void ShowUI();
};
