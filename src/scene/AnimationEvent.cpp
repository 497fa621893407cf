/*
 * Turns the animation event "ShowUI" into activating an object found through the parent; other
 * event names and a missing parent or child are ignored.
 */
#include "scene/AnimationEvent.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void AnimationEvent::OnAnimationEvent(const std::string& name)
{
    if (name == "ShowUI") {
        ShowUI();
    }
}

void AnimationEvent::ShowUI()
{
    engine::Transform* parent = transform().Parent();
    if (parent == nullptr) {
        return;
    }
    if (engine::Transform* capacity = parent->Find("capacity")) {
        capacity->gameObject().SetActive(true);
    }
}
