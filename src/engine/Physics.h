#pragma once
// Trigger volumes and ray casts over the scene's colliders.

namespace engine {

class Scene;

class Physics {
public:
    explicit Physics(Scene& scene) : m_scene(scene) {}
    /// Reports each new overlap of a trigger with another collider to both objects.
    void Step();
    void Reset();

private:
    Scene& m_scene;
};

} // namespace engine
