#pragma once
// A collision volume on a scene object: a box or a sphere, optionally a trigger.
//
// Life cycle: Awake() registers it with the engine's Physics; from then on Physics::Step
// tests it while it is active in the hierarchy and enabled. Its world volume follows the
// transform: position, rotation and lossy scale. A rotated box is tested as the
// axis-aligned box around its corners; a sphere scales by the largest scale axis. The
// world box is kept until the transform's world version or a setting changes; each such
// change, and each change of activity, is passed to Physics, which looks again only at
// the colliders it was told of.

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/Transform.h"
#include "engine/TransformListener.h"
#include "engine/VectorMath.h"

#include <cstdint>
#include <optional>

namespace engine {

class Physics;
class PhysicsSweepList;

enum class ColliderShape { Box, Sphere };

class Collider : public Component, private TransformListener {
public:
    ~Collider() override;

    void Awake() override;
    /// Keys: "shape" ("box" | "sphere"), "center" [x,y,z], "size" [x,y,z], "radius", "isTrigger".
    void Load(const nlohmann::json& settings) override;

    ColliderShape Shape() const { return m_shape; }
    void SetShape(ColliderShape shape);
    /// Centre of the volume in the object's local space.
    const Vec3& Center() const { return m_center; }
    void SetCenter(const Vec3& center);
    /// Box edge lengths in local space.
    const Vec3& Size() const { return m_size; }
    void SetSize(const Vec3& size);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);

    Vec3 WorldCenter() const;
    float WorldRadius() const;
    const Bounds& WorldBounds() const
    {
        // The version moves whenever the world matrix goes stale, so an equal one means
        // the box made from it still holds.
        if (!m_boundsValid || transform().WorldVersion() != m_boundsVersion) {
            RefreshWorldBounds();
        }
        return m_worldBounds;
    }
    bool Overlaps(const Collider& other) const;
    /// Distance along the ray to the volume's surface (0 from inside), or nothing.
    std::optional<float> Raycast(const Ray& ray, float maxDistance) const;

private:
    friend class Physics;
    friend class PhysicsSweepList;

    void RefreshWorldBounds() const;
    Bounds ComputeWorldBounds() const;
    /// A box's parts that only the world rotation and scale change, made again when the
    /// transform's turn version or the volume changed.
    void RefreshTurnedBox(const Mat4& world) const;
    /// The volume changed: the cached box is stale and Physics looks at it again.
    void VolumeChanged();
    void OnWorldChanged() override;
    void OnActivityChanged() override;
    /// Asks Physics to look at this collider again in its next step.
    void TellPhysics();

    ColliderShape m_shape = ColliderShape::Box;
    Vec3 m_center{0.0f};
    Vec3 m_size{1.0f};
    float m_radius = 0.5f;
    bool m_isTrigger = false;
    Physics* m_physics = nullptr;
    uint64_t m_physicsId = 0;
    /// Kept by Physics: waiting in its list of touched colliders; the last step that looked
    /// at it; the sweep list it is in (null: none) and its index there; where it last
    /// sorted in the list of the kind it meets besides its own.
    bool m_touched = false;
    uint64_t m_step = 0;
    PhysicsSweepList* m_sweepList = nullptr;
    size_t m_sweepIndex = 0;
    size_t m_otherHint = 0;
    /// Listening to its transform (from Awake to destruction).
    bool m_listening = false;
    mutable Bounds m_worldBounds;
    mutable unsigned m_boundsVersion = 0;
    mutable bool m_boundsValid = false;
    /// The turned box: the centre's first two terms of the world matrix × centre product
    /// (columns 0 and 1), its third (column 2), and the half extent on the world axes.
    mutable Vec3 m_centerXY{0.0f};
    mutable Vec3 m_centerZ{0.0f};
    mutable Vec3 m_extent{0.0f};
    mutable unsigned m_turnVersion = 0;
    mutable bool m_turnValid = false;
};

} // namespace engine
