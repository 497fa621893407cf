#pragma once
// A body with a speed: Update() moves its object by velocity × frame time in world space.
// No forces, no collisions; the tray's falling weapons use Box2D instead.

#include "engine/Component.h"
#include "engine/VectorMath.h"

namespace engine {

class Body : public Component {
public:
    /// Keys: "velocity" [x,y,z].
    void Load(const nlohmann::json& settings) override;
    void Update() override;

    const Vec3& Velocity() const { return m_velocity; }
    void SetVelocity(const Vec3& velocity) { m_velocity = velocity; }
    float Speed() const;

private:
    Vec3 m_velocity{0.0f};
};

} // namespace engine
