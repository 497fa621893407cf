#pragma once
// A scene object: name, active flag, tag, layer, its placement node and its components.
// Objects are owned by their Scene; pointers to them stay valid for the whole run.

#include "engine/Component.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool ActiveSelf() const { return m_active; }
    /// True while this object and all its parents are active (a flag kept up to date by
    /// SetActive, re-parenting and Destroy, so the test is cheap).
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    /// Counts activations, so triggers can re-arm an object that was switched off and on.
    unsigned ActivationCount() const { return m_activationCount; }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene* GetScene() const { return m_scene; }
    bool Destroyed() const { return m_destroyed; }

    /// Descendant at a "/"-separated path, or nullptr.
    GameObject* Find(std::string_view path) const;

    /// Adds a component; it is awoken at once.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), true);
        return raw;
    }
    /// Adds a component without waking it (template instantiation wakes the whole tree).
    Component* AttachUnawoken(std::unique_ptr<Component> component);

    /// The first live component of type T, or nullptr. The answer for the last type asked
    /// for is kept until a component is attached or the one found is destroyed.
    template <typename T>
    T* GetComponent() const
    {
        if (m_lookup.type == &typeid(T) && (m_lookup.component == nullptr || !m_lookup.component->Destroyed())) {
            return static_cast<T*>(m_lookup.typed);
        }
        m_lookup = Lookup{&typeid(T), nullptr, nullptr};
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->Destroyed()) {
                m_lookup.component = component.get();
                m_lookup.typed = typed;
                return typed;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->Destroyed()) {
                found.push_back(typed);
            }
        }
        return found;
    }

    /// First component of type T on this object or a descendant, depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : m_transform.Children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component, bool awake);
    /// Recomputes the hierarchy flag from the parent's and pushes a change down the subtree.
    void RefreshActiveInHierarchy();

    /// The last GetComponent: the type asked for, the component found (null: none) and
    /// that component as the type asked for.
    struct Lookup {
        const std::type_info* type;
        Component* component;
        void* typed;
    };

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    unsigned m_activationCount = 0;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    mutable Lookup m_lookup{nullptr, nullptr, nullptr};
};

} // namespace engine
