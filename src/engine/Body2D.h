#pragma once
// A body of the 2D physics world with one box fixture, authored in templates.
//
// Life cycle: Awake() registers it with the engine's World2D. It takes part in the
// simulation only while its object is active in the hierarchy and the component is
// enabled; the world checks that before every step, so a pooled object leaves the world
// and enters it again, at rest, where it is placed when taken. The box is measured in
// the object's local units and scaled by the object's world scale when the body enters.
// Velocity and speed are in world units per second.

#include "engine/Component.h"
#include "engine/VectorMath.h"

class b2Body;
class b2World;

namespace engine {

class World2D;

enum class Body2DType { Static, Kinematic, Dynamic };

class Body2D : public Component {
public:
    ~Body2D() override;

    void Awake() override;
    /// Keys: "bodyType" ("static" | "kinematic" | "dynamic"), "size" [w, h] and "center"
    /// [x, y] of the box in local units, "fixedRotation", "density", "friction", "restitution".
    void Load(const nlohmann::json& settings) override;

    Body2DType BodyType() const { return m_bodyType; }
    void SetBodyType(Body2DType type) { m_bodyType = type; }
    const Vec2& Size() const { return m_size; }
    void SetSize(const Vec2& size) { m_size = size; }
    const Vec2& Center() const { return m_center; }
    void SetCenter(const Vec2& center) { m_center = center; }
    bool FixedRotation() const { return m_fixedRotation; }
    void SetFixedRotation(bool fixed) { m_fixedRotation = fixed; }

    /// True while the body takes part in the simulation.
    bool InWorld() const { return m_body != nullptr; }
    /// World units per second; zero outside the world.
    Vec2 Velocity() const;
    void SetVelocity(const Vec2& velocity);
    float Speed() const;

private:
    friend class World2D;

    /// Whether the body should be in the world now.
    bool WantsWorld() const;
    /// Whether its object was activated again since the body entered the world.
    bool Reactivated() const;
    void Enter(b2World& world, float unitsPerMetre);
    void Leave();
    /// Moves the body to its object when the object was moved since the last write-back.
    void FollowObject();
    /// Writes the body's position to its object.
    void WriteBack();

    Body2DType m_bodyType = Body2DType::Dynamic;
    Vec2 m_size{100.0f};
    Vec2 m_center{0.0f};
    bool m_fixedRotation = true;
    float m_density = 1.0f;
    float m_friction = 0.3f;
    float m_restitution = 0.0f;

    World2D* m_world = nullptr;
    b2Body* m_body = nullptr;
    float m_unitsPerMetre = 1.0f;
    unsigned m_activations = 0;
    /// The object's world position as last written or read, to notice outside moves.
    Vec3 m_synced{0.0f};
};

} // namespace engine
