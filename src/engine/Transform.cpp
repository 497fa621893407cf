/*
 * Keeps an object's local position, rotation and scale, its place in the hierarchy, and matrices
 * computed from them on demand. Local setters store a value and mark the world matrix stale,
 * passing that down to the children; the matrix getters later rebuild what is stale from the
 * parent's world matrix. Moves and turns are tracked apart, because a move alone needs just the
 * position column recomputed. World-space setters convert through the parent and end in the local
 * setters.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TransformListener.h"

#include <algorithm>

namespace engine {

Transform::Transform(GameObject& owner) : m_owner(owner) {}

Vec3 Transform::LocalEulerAngles() const { return VectorMath::EulerAngles(m_localRotation); }

void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(VectorMath::Euler(degrees)); }

// An equal value changes nothing, so rewriting the same position wakes no listener and keeps the
// cached matrices.
void Transform::SetLocalPosition(const Vec3& position)
{
    if (position != m_localPosition) {
        m_localPosition = position;
        LocalChanged(false);
    }
}

void Transform::SetLocalRotation(const Quat& rotation)
{
    if (rotation != m_localRotation) {
        m_localRotation = rotation;
        // Set before LocalChanged, which can run listeners that read the matrices at once.
        m_turnStale = true;
        LocalChanged(true);
    }
}

void Transform::SetLocalScale(const Vec3& scale)
{
    if (scale != m_localScale) {
        m_localScale = scale;
        m_turnStale = true;
        LocalChanged(true);
    }
}

void Transform::LocalChanged(bool turned)
{
    m_localStale = true;
    InvalidateWorld(turned);
}

// Notifies listeners and raises m_worldVersion just on the step from fresh to stale: further moves
// before the matrix is refreshed add nothing. m_turnVersion rises with every turned call.
void Transform::MarkWorldStale(bool turned)
{
    const bool moved = !m_worldStale;
    m_worldStale = true;
    m_inverseStale = true;
    // Kept outside the moved check, since a turn can follow a move while the matrix is already
    // stale; skipping it would leave RefreshWorld updating the position column alone.
    if (turned) {
        m_worldTurnStale = true;
        ++m_turnVersion;
    }
    if (moved) {
        ++m_worldVersion;
        // The link is read after the callback, so a listener has to stay registered while it runs.
        for (TransformListener* listener = m_listeners; listener != nullptr; listener = listener->m_nextListener) {
            listener->OnWorldChanged();
        }
    }
    for (Transform* child : m_children) {
        child->InvalidateWorld(turned);
    }
}

// The list runs through the listeners' own m_nextListener, so a listener can be on one transform's
// list at a time. Adding it again to the same list does nothing.
void Transform::AddListener(TransformListener& listener)
{
    for (const TransformListener* at = m_listeners; at != nullptr; at = at->m_nextListener) {
        if (at == &listener) {
            return;
        }
    }
    listener.m_nextListener = m_listeners;
    m_listeners = &listener;
}

void Transform::RemoveListener(TransformListener& listener)
{
    for (TransformListener** link = &m_listeners; *link != nullptr; link = &(*link)->m_nextListener) {
        if (*link == &listener) {
            *link = listener.m_nextListener;
            listener.m_nextListener = nullptr;
            return;
        }
    }
}

const Mat4& Transform::LocalMatrix() const
{
    if (m_localStale) {
        // Translation × rotation × scale, written out: the rotation's columns scaled, the
        // position as the last column. A move alone changes only that column.
        if (m_turnStale) {
            m_localMatrix = glm::mat4_cast(m_localRotation);
            m_localMatrix[0] *= m_localScale.x;
            m_localMatrix[1] *= m_localScale.y;
            m_localMatrix[2] *= m_localScale.z;
            m_turnStale = false;
        }
        // Comes after the cast, which overwrites the whole matrix, this column included.
        m_localMatrix[3] = Vec4(m_localPosition, 1.0f);
        m_localStale = false;
    }
    return m_localMatrix;
}

void Transform::RefreshWorld() const
{
    // After a move alone, only the position column changes.
    if (m_parent == nullptr) {
        if (m_worldTurnStale) {
            m_worldMatrix = LocalMatrix();
        } else {
            m_worldMatrix[3] = LocalMatrix()[3];
        }
    } else if (m_worldTurnStale) {
        m_worldMatrix = AffineProduct(m_parent->LocalToWorldMatrix(), LocalMatrix());
    } else {
        m_worldMatrix[3] = PositionColumn(m_parent->LocalToWorldMatrix(), LocalMatrix());
    }
    m_worldStale = false;
    m_worldTurnStale = false;
}

Mat4 Transform::AffineProduct(const Mat4& parent, const Mat4& local)
{
    // Both bottom rows are (0, 0, 0, 1): the full product's terms in them are zeros and a
    // one, so leaving them out gives the same sums in the same order.
    Mat4 product;
    for (int column = 0; column < 3; ++column) {
        product[column] = parent[0] * local[column][0] + parent[1] * local[column][1] + parent[2] * local[column][2];
    }
    product[3] = PositionColumn(parent, local);
    return product;
}

// Example: an unrotated parent at x 10 with scale 2 and a local x of 3 give 2 * 3 + 10 = 16.
Vec4 Transform::PositionColumn(const Mat4& parent, const Mat4& local)
{
    return parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
}

const Mat4& Transform::WorldToLocalMatrix() const
{
    if (m_inverseStale || m_worldStale) {
        m_worldInverse = glm::inverse(LocalToWorldMatrix());
        m_inverseStale = false;
    }
    return m_worldInverse;
}

Vec3 Transform::Position() const
{
    if (m_parent == nullptr) {
        return m_localPosition;
    }
    return Vec3(m_parent->LocalToWorldMatrix() * Vec4(m_localPosition, 1.0f));
}

void Transform::SetPosition(const Vec3& position)
{
    if (m_parent == nullptr) {
        SetLocalPosition(position);
        return;
    }
    SetLocalPosition(Vec3(m_parent->WorldToLocalMatrix() * Vec4(position, 1.0f)));
}

Quat Transform::Rotation() const
{
    Quat q = m_localRotation;
    for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) {
        q = p->m_localRotation * q;
    }
    return q;
}

void Transform::SetRotation(const Quat& rotation)
{
    SetLocalRotation(m_parent == nullptr ? rotation : glm::inverse(m_parent->Rotation()) * rotation);
}

// Multiplies per axis and ignores rotation, so under a turned, unevenly scaled parent the result
// is an approximation.
Vec3 Transform::LossyScale() const
{
    Vec3 s = m_localScale;
    for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) {
        s *= p->m_localScale;
    }
    return s;
}

void Transform::LookAt(const Vec3& target)
{
    Vec3 direction = target - Position();
    // Dropping the height keeps the direction level; a target straight above or below leaves no
    // direction, and the rotation stays as it was.
    direction.y = 0.0f;
    if (glm::length(direction) > 1e-6f) {
        SetRotation(VectorMath::LookRotation(direction));
    }
}

// A child taken from its parent ends up in no list, the scene's roots included, until SetParent
// files it again.
void Transform::Detach()
{
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        if (auto at = std::find(siblings.begin(), siblings.end(), this); at != siblings.end()) {
            siblings.erase(at);
        }
        m_parent = nullptr;
    } else if (m_owner.GetScene() != nullptr) {
        m_owner.GetScene()->RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    // Refuses a parent that is this transform or below it, which would close a loop and make the
    // upward walks endless.
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // Read before Detach, since they depend on the old parent.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    Detach();
    m_parent = parent;
    if (parent != nullptr) {
        parent->m_children.push_back(this);
    } else if (m_owner.GetScene() != nullptr) {
        m_owner.GetScene()->AddRoot(this);
    }
    // Needed even when the local values stay equal, as the setters below then skip their own
    // invalidation.
    InvalidateWorld(true);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3(1.0f);
        // World scale 2 under a parent of 4 gives 0.5; the floor avoids dividing by zero.
        SetLocalScale(scale / glm::max(parentScale, Vec3(1e-6f)));
    }
    m_owner.RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return m_children[static_cast<size_t>(index)];
}

// Follows names separated by slashes, taking the first child that matches at each level; an empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : node->m_children) {
            if (child->m_owner.Name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
    }
    return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::GetSiblingIndex() const
{
    const std::vector<Transform*>* siblings = nullptr;
    if (m_parent != nullptr) {
        siblings = &m_parent->m_children;
    } else if (m_owner.GetScene() != nullptr) {
        siblings = &m_owner.GetScene()->Roots();
    }
    if (siblings == nullptr) {
        return 0;
    }
    auto it = std::find(siblings->begin(), siblings->end(), this);
    return static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (m_parent == nullptr) {
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts the other siblings: A moved to 2 in [A, B, C]
    // gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    if (m_parent != nullptr) {
        SetSiblingIndex(m_parent->ChildCount());
    }
}

} // namespace engine
