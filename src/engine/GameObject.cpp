/*
 * Keeps an object's activity flag and its component list in step with the scene. SetActive()
 * changes the object's own flag, then RefreshActiveInHierarchy() works out the effective one and
 * carries a change to the children.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name)
    : m_scene(scene), m_name(std::move(name)), m_transform(*this)
{
}

void GameObject::SetActive(bool active)
{
    // Only a switch from off to on counts; repeating SetActive(true) doesn't.
    if (active && !m_active) {
        ++m_activationCount;
    }
    m_active = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = m_transform.Parent();
    bool active = m_active && !m_destroyed && (parent == nullptr || parent->gameObject().m_activeInHierarchy);
    // Children depend on this object only through this flag, so if it is unchanged the subtree
    // needs no visit.
    if (active == m_activeInHierarchy) {
        return;
    }
    m_activeInHierarchy = active;
    if (m_scene != nullptr) {
        m_scene->RefreshLive(*this);
    }
    for (Transform* child : m_transform.Children()) {
        child->gameObject().RefreshActiveInHierarchy();
    }
}

GameObject* GameObject::Find(std::string_view path) const
{
    Transform* node = m_transform.Find(path);
    return node != nullptr ? &node->gameObject() : nullptr;
}

Component* GameObject::AttachUnawoken(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    Attach(std::move(component), false);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool awake)
{
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_transform = &m_transform;
    m_components.push_back(std::move(component));
    // The cached answer may be "none" for the very type being attached, so it is dropped.
    m_lookup = Lookup{nullptr, nullptr, nullptr};
    if (m_scene != nullptr) {
        // The owner pointers are set above, before the scene or Awake() can use them.
        m_scene->Register(raw);
    }
    if (awake) {
        raw->Awake();
    }
}

} // namespace engine
