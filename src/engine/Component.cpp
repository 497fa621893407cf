#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && !m_destroyed && m_gameObject->ActiveInHierarchy();
}

} // namespace engine
