#pragma once
// An alpha for a whole interface subtree, plus whether the subtree takes pointer hits and
// whether its buttons work. Effective values combine every group from the node up.

#include "engine/Component.h"

namespace engine {

class Transform;

class FadeGroup : public Component {
public:
    /// Keys: "alpha", "blocksRaycasts", "interactable".
    void Load(const nlohmann::json& settings) override;

    float Alpha() const { return m_alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    /// Product of the alphas of the enabled groups on `node` and its ancestors.
    static float HierarchyAlpha(const Transform& node);
    /// False when an enabled group on `node` or an ancestor does not block raycasts.
    static bool HierarchyBlocksRaycasts(const Transform& node);
    static bool HierarchyInteractable(const Transform& node);

private:
    /// Calls `visit` for every enabled group on `node` and its ancestors.
    template <typename Visit>
    static void ForEachGroup(const Transform& node, Visit visit);

    float m_alpha = 1.0f;
    bool m_blocksRaycasts = true;
    bool m_interactable = true;
};

} // namespace engine
