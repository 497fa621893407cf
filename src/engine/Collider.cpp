/*
 * Derives a box or sphere in world space from the transform and answers overlap and ray queries on
 * it. Changes to shape, centre, size or radius go through VolumeChanged, which drops the cached
 * boxes and tells Physics; SetTrigger and the transform and activity callbacks only tell Physics.
 * Bounds are made on demand in two layers: the whole box lasts for one world version and the
 * turned part for one turn version, so a pure move costs little more than an addition.
 */
#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"
#include "engine/Physics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Physics and the transform know this collider by reference, so both are told before it goes.
Collider::~Collider()
{
    if (m_physics != nullptr) {
        m_physics->Remove(*this);
    }
    if (m_listening) {
        transform().RemoveListener(*this);
    }
}

void Collider::Awake()
{
    // Each registration has its own guard, so a repeated Awake does not add the listener twice.
    if (!m_listening) {
        transform().AddListener(*this);
        m_listening = true;
    }
    if (m_physics == nullptr) {
        Engine::Instance().GetPhysics().Add(*this);
    }
}

void Collider::SetShape(ColliderShape shape)
{
    m_shape = shape;
    VolumeChanged();
}

void Collider::SetCenter(const Vec3& center)
{
    m_center = center;
    VolumeChanged();
}

void Collider::SetSize(const Vec3& size)
{
    m_size = size;
    VolumeChanged();
}

void Collider::SetRadius(float radius)
{
    m_radius = radius;
    VolumeChanged();
}

void Collider::SetTrigger(bool isTrigger)
{
    m_isTrigger = isTrigger;
    TellPhysics();
}

void Collider::VolumeChanged()
{
    m_boundsValid = false;
    m_turnValid = false;
    TellPhysics();
}

// No cached box is dropped here: WorldBounds compares versions and finds out by itself.
void Collider::OnWorldChanged() { TellPhysics(); }

void Collider::OnActivityChanged() { TellPhysics(); }

void Collider::TellPhysics()
{
    // While m_touched is set the collider is already queued, so several changes before a step cost
    // one entry.
    if (m_physics != nullptr && !m_touched) {
        m_physics->Touch(*this);
    }
}

void Collider::Load(const nlohmann::json& settings)
{
    m_shape = static_cast<ColliderShape>(JsonSettings::Choice(settings, "shape", {"box", "sphere"},
                                                              static_cast<int>(m_shape)));
    m_center = JsonSettings::Vector3(settings, "center", m_center);
    m_size = JsonSettings::Vector3(settings, "size", m_size);
    m_radius = JsonSettings::Float(settings, "radius", m_radius);
    m_isTrigger = JsonSettings::Bool(settings, "isTrigger", m_isTrigger);
    VolumeChanged();
}

Vec3 Collider::WorldCenter() const { return Vec3(transform().LocalToWorldMatrix() * Vec4(m_center, 1.0f)); }

float Collider::WorldRadius() const
{
    // A mirrored axis counts by its size: scale (-3, 1, 2) and radius 0.5 give 1.5.
    Vec3 scale = glm::abs(transform().LossyScale());
    return m_radius * std::max({scale.x, scale.y, scale.z});
}

void Collider::RefreshWorldBounds() const
{
    // Computing the box makes the world matrix fresh; the version read after it stays
    // until that matrix goes stale again.
    m_worldBounds = ComputeWorldBounds();
    m_boundsVersion = transform().WorldVersion();
    m_boundsValid = true;
}

Bounds Collider::ComputeWorldBounds() const
{
    if (m_shape == ColliderShape::Sphere) {
        return Bounds::FromCenterSize(WorldCenter(), Vec3(2.0f * WorldRadius()));
    }
    const Mat4& world = transform().LocalToWorldMatrix();
    // Turning and scaling change the first three columns; moving changes only column 3, which is
    // added below.
    if (!m_turnValid || transform().TurnVersion() != m_turnVersion) {
        RefreshTurnedBox(world);
    }
    // The world matrix × (centre, 1) as GLM sums it, (c0 x + c1 y) + (c2 z + c3), with the
    // turned terms kept: a box that only moved adds its new position column.
    Vec3 center = m_centerXY + (m_centerZ + Vec3(world[3]));
    return Bounds(center - m_extent, center + m_extent);
}

void Collider::RefreshTurnedBox(const Mat4& world) const
{
    m_centerXY = Vec3(world[0] * m_center.x + world[1] * m_center.y);
    m_centerZ = Vec3(world[2] * m_center.z);
    // The box around the turned corners: its half extent on each world axis is the sum of
    // the local half sizes weighed by how much each local axis points along that one.
    Vec3 half = m_size * 0.5f;
    // A cube of size 2 turned 45 degrees about y has half extents of about 1.41 on x and z and 1
    // on y.
    m_extent = glm::abs(Vec3(world[0])) * half.x + glm::abs(Vec3(world[1])) * half.y +
               glm::abs(Vec3(world[2])) * half.z;
    m_turnVersion = transform().TurnVersion();
    m_turnValid = true;
}

bool Collider::Overlaps(const Collider& other) const
{
    bool sphereA = m_shape == ColliderShape::Sphere;
    bool sphereB = other.m_shape == ColliderShape::Sphere;
    if (sphereA && sphereB) {
        // Comparing squares saves a square root, and touching counts as overlap.
        float reach = WorldRadius() + other.WorldRadius();
        Vec3 delta = other.WorldCenter() - WorldCenter();
        return glm::dot(delta, delta) <= reach * reach;
    }
    if (sphereA || sphereB) {
        const Collider& sphere = sphereA ? *this : other;
        const Collider& box = sphereA ? other : *this;
        Vec3 center = sphere.WorldCenter();
        // ClosestPoint returns the centre itself when it lies in the box, so delta is zero and the
        // two overlap.
        Vec3 delta = box.WorldBounds().ClosestPoint(center) - center;
        float radius = sphere.WorldRadius();
        return glm::dot(delta, delta) <= radius * radius;
    }
    return WorldBounds().Intersects(other.WorldBounds());
}

std::optional<float> Collider::Raycast(const Ray& ray, float maxDistance) const
{
    if (m_shape == ColliderShape::Box) {
        return WorldBounds().IntersectRay(ray, maxDistance);
    }
    // Needs a unit direction. With the centre 5 ahead on the ray and radius 1, along is 5,
    // missSquared 0 and halfChord 1, so the ray enters at 4.
    Vec3 toCenter = WorldCenter() - ray.origin;
    float radius = WorldRadius();
    float along = glm::dot(toCenter, ray.direction);
    float missSquared = glm::dot(toCenter, toCenter) - along * along;
    if (missSquared > radius * radius) {
        return std::nullopt;
    }
    float halfChord = std::sqrt(radius * radius - missSquared);
    float enter = along - halfChord;
    float exit = along + halfChord;
    // The whole sphere lies behind the ray's origin.
    if (exit < 0.0f) {
        return std::nullopt;
    }
    float distance = std::max(enter, 0.0f);
    if (distance > maxDistance) {
        return std::nullopt;
    }
    return distance;
}

} // namespace engine
