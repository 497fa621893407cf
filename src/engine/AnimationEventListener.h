#pragma once
// Implemented by components that want the events of their object's Animator clips.
// The Animator calls OnAnimationEvent on every such component of its own object.

#include <string>

namespace engine {

class AnimationEventListener {
public:
    virtual ~AnimationEventListener() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;

protected:
    AnimationEventListener() = default;
    AnimationEventListener(const AnimationEventListener&) = default;
    AnimationEventListener& operator=(const AnimationEventListener&) = default;
};

} // namespace engine
