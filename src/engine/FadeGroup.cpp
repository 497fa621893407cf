/*
 * Holds a fade group's settings and combines groups along the parent chain. The three Hierarchy
 * functions share ForEachGroup() and recompute on each call, so a changed group or parent shows at
 * once with nothing to invalidate.
 */
#include "engine/FadeGroup.h"

#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <algorithm>

namespace engine {

void FadeGroup::Load(const nlohmann::json& settings)
{
    // Goes through SetAlpha() so that authored values are clamped too; a missing key keeps the
    // current value.
    SetAlpha(JsonSettings::Float(settings, "alpha", m_alpha));
    m_blocksRaycasts = JsonSettings::Bool(settings, "blocksRaycasts", m_blocksRaycasts);
    m_interactable = JsonSettings::Bool(settings, "interactable", m_interactable);
}

void FadeGroup::SetAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }

template <typename Visit>
void FadeGroup::ForEachGroup(const Transform& node, Visit visit)
{
    for (const Transform* at = &node; at != nullptr; at = at->Parent()) {
        // One object may carry several groups, and each enabled one counts.
        for (FadeGroup* group : at->gameObject().GetComponents<FadeGroup>()) {
            if (group->Enabled()) {
                visit(*group);
            }
        }
    }
}

float FadeGroup::HierarchyAlpha(const Transform& node)
{
    // With no groups the result stays 1; groups of 0.5 and 0.4 give 0.2.
    float alpha = 1.0f;
    ForEachGroup(node, [&alpha](const FadeGroup& group) { alpha *= group.m_alpha; });
    return alpha;
}

bool FadeGroup::HierarchyBlocksRaycasts(const Transform& node)
{
    bool blocks = true;
    ForEachGroup(node, [&blocks](const FadeGroup& group) { blocks = blocks && group.m_blocksRaycasts; });
    return blocks;
}

bool FadeGroup::HierarchyInteractable(const Transform& node)
{
    bool interactable = true;
    ForEachGroup(node, [&interactable](const FadeGroup& group) { interactable = interactable && group.m_interactable; });
    return interactable;
}

} // namespace engine
