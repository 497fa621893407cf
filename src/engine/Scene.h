#pragma once
// Owns every scene object of the run, its root order and its components. The frame loop
// walks only the live list: components that are active and enabled and either not started
// yet or with an Update, kept in registration order as their state changes. Objects are
// only ever created during a run; Destroy detaches and deactivates an object but keeps its
// memory until Clear(), so raw pointers stay valid.

#include "engine/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Camera;
class Prefab;

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// A new active object, child of `parent` (scene root when null).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Copies a template; the copy is named template name + "(Clone)" and sits under
    /// `parent` with the template's local placement. Null template gives null.
    GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
    /// Detaches and deactivates the object and its descendants; their components stop.
    void Destroy(GameObject* object);

    /// The first live component of type T on any object, or nullptr.
    template <typename T>
    T* FindObjectOfType() const
    {
        for (Component* component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component); typed != nullptr && !component->Destroyed()) {
                return typed;
            }
        }
        return nullptr;
    }
    /// The first root object with that name, or nullptr.
    GameObject* FindRoot(std::string_view name) const;

    const std::vector<Transform*>& Roots() const { return m_roots; }
    const std::vector<Component*>& AllComponents() const { return m_components; }
    /// The components the next frame visits, in registration order.
    const std::vector<Component*>& LiveComponents() const { return m_live; }
    size_t ObjectCount() const { return m_objects.size(); }
    /// The scene's cameras in registration order, so finding the main one reads only them.
    const std::vector<Camera*>& Cameras() const { return m_cameras; }

    /// Runs Start for components not yet started, then Update for active ones.
    void TickComponents();
    void Clear();

    /// Used by the asset loader for nested templates.
    void SetAssets(Assets* assets) { m_assets = assets; }

private:
    friend class Camera;
    friend class Component;
    friend class GameObject;
    friend class Transform;

    void Register(Component* component);
    /// Puts the component in or out of the live list after a change of its state, and tells
    /// the component its activity may have changed.
    void RefreshLive(Component& component);
    /// RefreshLive for every component of the object.
    void RefreshLive(const GameObject& object);
    /// Calls `visit` on each live component in order; a change of the list during a call
    /// resumes after the component just visited, as an index walk over all would.
    template <typename Visit>
    void VisitLive(Visit visit);
    void AddRoot(Transform* root) { m_roots.push_back(root); }
    void RemoveRoot(Transform* root);
    GameObject* Build(const nlohmann::json& node, Transform* parent, std::vector<Component*>& created, int depth);
    void ApplyNode(GameObject& object, const nlohmann::json& node, std::vector<Component*>& created);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    std::vector<Component*> m_components;
    std::vector<Component*> m_live;
    std::vector<Camera*> m_cameras;
    /// Grows on every change of m_live, so a walk notices it.
    unsigned m_liveVersion = 0;
    /// Live components not started yet; none means the Start pass has nothing to do.
    size_t m_liveUnstarted = 0;
    Assets* m_assets = nullptr;
};

} // namespace engine
