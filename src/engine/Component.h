#pragma once
// Base of everything attached to a scene object.
//
// Life cycle: Awake() once, right after the component and (for templates) its whole object
// tree exist; Start() once, before its first Update(); Update() every frame while the
// object is active in the hierarchy and the component is enabled; OnTriggerEnter() when a
// trigger volume of this object or of another starts to overlap. Components are never
// freed during a run; Destroy only detaches them. A component that keeps the empty
// Update() is dropped from the frame loop after its first call (so an override must not
// call the base one); one whose Update has nothing to do for a while leaves the loop with
// SleepUpdates() and comes back with WakeUpdates().

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

namespace engine {

class Collider;
class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update();
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// Reads authored settings from a template; unknown keys are ignored.
    virtual void Load(const nlohmann::json& settings) { (void)settings; }

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const { return *m_transform; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;
    bool Started() const { return m_started; }
    bool Destroyed() const { return m_destroyed; }

protected:
    /// Takes the component out of the frame loop once started, until WakeUpdates().
    void SleepUpdates() { SetUpdating(false); }
    /// Puts it back: Update() runs again from the frame loop's next visit of its place.
    void WakeUpdates() { SetUpdating(true); }

private:
    friend class GameObject;
    friend class Scene;

    void SetUpdating(bool updating);

    /// Called by the scene whenever this component may have been enabled, disabled,
    /// activated, deactivated or destroyed, itself or through a parent.
    virtual void OnActivityChanged() {}

    GameObject* m_gameObject = nullptr;
    /// Its object's transform, kept for the inline accessor.
    Transform* m_transform = nullptr;
    bool m_enabled = true;
    bool m_started = false;
    bool m_destroyed = false;
    /// Cleared by the empty base Update() and by SleepUpdates(): nothing to call each frame
    /// once started.
    bool m_hasUpdate = true;
    /// In the scene's list of components the frame loop visits.
    bool m_live = false;
    /// Registration position in the scene, the order the frame loop keeps.
    size_t m_order = 0;
};

} // namespace engine
