#include "engine/FadeGroup.h"

#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <algorithm>

namespace engine {

void FadeGroup::Load(const nlohmann::json& settings)
{
    SetAlpha(JsonSettings::Float(settings, "alpha", m_alpha));
    m_blocksRaycasts = JsonSettings::Bool(settings, "blocksRaycasts", m_blocksRaycasts);
    m_interactable = JsonSettings::Bool(settings, "interactable", m_interactable);
}

void FadeGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

float FadeGroup::HierarchyAlpha(const Transform& node)
{
    float alpha = 1.0f;
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        for (FadeGroup* group : at->gameObject().GetComponents<FadeGroup>()) {
            if (group->Enabled()) {
                alpha *= group->m_alpha;
            }
        }
    }
    return alpha;
}

bool FadeGroup::HierarchyBlocksRaycasts(const Transform& node)
{
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        for (FadeGroup* group : at->gameObject().GetComponents<FadeGroup>()) {
            if (group->Enabled() && !group->m_blocksRaycasts) {
                return false;
            }
        }
    }
    return true;
}

bool FadeGroup::HierarchyInteractable(const Transform& node)
{
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        for (FadeGroup* group : at->gameObject().GetComponents<FadeGroup>()) {
            if (group->Enabled() && !group->m_interactable) {
                return false;
            }
        }
    }
    return true;
}

} // namespace engine
