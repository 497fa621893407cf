/*
 * Keeps the enabled and updating flags and, except in the base Update, has the scene recheck the
 * component when they change.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void Component::Update() { m_hasUpdate = false; }

void Component::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Before the component has an object in a scene, only the flag is stored.
    if (Scene* scene = m_gameObject != nullptr ? m_gameObject->GetScene() : nullptr) {
        scene->RefreshLive(*this);
    }
}

void Component::SetUpdating(bool updating)
{
    if (m_hasUpdate == updating) {
        return;
    }
    m_hasUpdate = updating;
    if (Scene* scene = m_gameObject != nullptr ? m_gameObject->GetScene() : nullptr) {
        scene->RefreshLive(*this);
    }
}

bool Component::IsActiveAndEnabled() const
{
    // The flags come first, so a destroyed component does not consult its object.
    return m_enabled && !m_destroyed && m_gameObject->ActiveInHierarchy();
}

} // namespace engine
