#pragma once
// The placement node of a scene object: local position, rotation and scale, a parent and
// ordered children. World values are derived by walking the parents. Sibling order is
// drawing order in the interface. The local and world matrices are cached; a change of a
// local value or of the parent marks the world matrices of the whole subtree stale, and
// each node's listeners hear of it when its matrix goes from fresh to stale. A move alone
// leaves the turning part of the world matrices below it (rotation and scale, the first
// three columns) as it was, so only their position column is made again.

#include "engine/VectorMath.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class TransformListener;

class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    const Vec3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& scale);

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 LossyScale() const;
    /// Turns the node so its forward (+z) points at `target`, keeping it upright.
    void LookAt(const Vec3& target);

    const Mat4& LocalMatrix() const;
    const Mat4& LocalToWorldMatrix() const
    {
        if (m_worldStale) {
            RefreshWorld();
        }
        return m_worldMatrix;
    }
    /// Changes whenever the world matrix goes stale. Read it after LocalToWorldMatrix():
    /// data derived from that matrix is still good while the number is the same.
    unsigned WorldVersion() const { return m_worldVersion; }
    /// Changes whenever the world matrix's first three columns (world rotation and scale)
    /// may have changed; read it after LocalToWorldMatrix(), as the world version.
    unsigned TurnVersion() const { return m_turnVersion; }
    /// Adds a listener told of every change of the world version; it must be removed
    /// before it is destroyed. A listener listens to one transform at a time.
    void AddListener(TransformListener& listener);
    void RemoveListener(TransformListener& listener);

    Transform* Parent() const { return m_parent; }
    /// Re-parents (nullptr = scene root). With `worldPositionStays` the world placement is
    /// kept; otherwise the local values are kept. The node becomes its new parent's last child.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    /// Walks child names separated by "/"; nullptr when a part is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    void Detach();
    /// `turned`: the rotation or scale changed, not only the position.
    void LocalChanged(bool turned);
    /// parent × local for placement matrices (whose bottom row is 0, 0, 0, 1).
    static Mat4 AffineProduct(const Mat4& parent, const Mat4& local);
    void RefreshWorld() const;
    /// The product's last column alone: all a move changes.
    static Vec4 PositionColumn(const Mat4& parent, const Mat4& local);
    /// The inverse of LocalToWorldMatrix(), cached alongside it.
    const Mat4& WorldToLocalMatrix() const;
    /// Marks this world matrix and those below it stale, their turning part too when
    /// `turned`; a stale node's subtree is stale, and so is a stale turning part's, so
    /// a node already stale enough has nothing to do.
    void InvalidateWorld(bool turned)
    {
        if (!m_worldStale || (turned && !m_worldTurnStale)) {
            MarkWorldStale(turned);
        }
    }
    void MarkWorldStale(bool turned);

    GameObject& m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    TransformListener* m_listeners = nullptr;
    mutable Mat4 m_localMatrix{1.0f};
    mutable Mat4 m_worldMatrix{1.0f};
    mutable Mat4 m_worldInverse{1.0f};
    mutable bool m_localStale = true;
    /// The rotation or scale changed since the local matrix was made, not only the position.
    mutable bool m_turnStale = true;
    mutable bool m_worldStale = true;
    /// The world matrix's first three columns are stale too (never without m_worldStale).
    mutable bool m_worldTurnStale = true;
    mutable bool m_inverseStale = true;
    unsigned m_worldVersion = 0;
    unsigned m_turnVersion = 0;
};

} // namespace engine
