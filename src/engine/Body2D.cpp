/*
 * Carries one object's state into a Box2D body and back, dividing world units by the units per
 * metre on the way in and multiplying on the way out. Enter builds the body and its fixture from
 * the current settings and Leave destroys them. In between, FollowObject pushes outside moves into
 * Box2D and WriteBack pulls simulated positions out; m_synced, shared by both, tells an outside
 * move from the body's own. These two use m_body unchecked, so they may run only between Enter and
 * Leave.
 */
#include "engine/Body2D.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"
#include "engine/World2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

b2BodyType ToBox2D(Body2DType type)
{
    switch (type) {
    case Body2DType::Static: return b2_staticBody;
    case Body2DType::Kinematic: return b2_kinematicBody;
    case Body2DType::Dynamic: break;
    }
    return b2_dynamicBody;
}

/// Smallest box edge in metres Box2D is given, so a zero size still makes a valid polygon.
constexpr float MIN_HALF_EXTENT = 0.01f;

} // namespace

Body2D::~Body2D()
{
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void Body2D::Awake()
{
    if (m_world == nullptr) {
        Engine::Instance().GetWorld2D().Add(*this);
    }
}

void Body2D::Load(const nlohmann::json& settings)
{
    // The choice comes back as an index that is cast to the enum, so the names must stay in the
    // order of Body2DType.
    m_bodyType = static_cast<Body2DType>(JsonSettings::Choice(settings, "bodyType", {"static", "kinematic", "dynamic"},
                                                              static_cast<int>(m_bodyType)));
    m_size = JsonSettings::Vector2(settings, "size", m_size);
    m_center = JsonSettings::Vector2(settings, "center", m_center);
    m_fixedRotation = JsonSettings::Bool(settings, "fixedRotation", m_fixedRotation);
    m_density = JsonSettings::Float(settings, "density", m_density);
    m_friction = JsonSettings::Float(settings, "friction", m_friction);
    m_restitution = JsonSettings::Float(settings, "restitution", m_restitution);
}

bool Body2D::WantsWorld() const { return IsActiveAndEnabled(); }

// Catches an object switched off and on again between two checks, when WantsWorld gives true both
// times.
bool Body2D::Reactivated() const { return gameObject().ActivationCount() != m_activations; }

void Body2D::Enter(b2World& world, float unitsPerMetre)
{
    m_unitsPerMetre = unitsPerMetre;
    m_activations = gameObject().ActivationCount();
    m_synced = transform().Position();
    const Vec3 scale = transform().LossyScale();

    b2BodyDef def;
    def.type = ToBox2D(m_bodyType);
    def.position.Set(m_synced.x / unitsPerMetre, m_synced.y / unitsPerMetre);
    def.fixedRotation = m_fixedRotation;
    m_body = world.CreateBody(&def);

    b2PolygonShape box;
    // At 100 units per metre, size 100 and scale 1 give a half extent of 0.5 m. The absolute value
    // keeps it positive under a mirrored scale, while the centre below keeps its sign and mirrors
    // too.
    const float halfWidth = std::max(MIN_HALF_EXTENT, std::fabs(m_size.x * scale.x) * 0.5f / unitsPerMetre);
    const float halfHeight = std::max(MIN_HALF_EXTENT, std::fabs(m_size.y * scale.y) * 0.5f / unitsPerMetre);
    box.SetAsBox(halfWidth, halfHeight, b2Vec2(m_center.x * scale.x / unitsPerMetre, m_center.y * scale.y / unitsPerMetre),
                 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = m_density;
    fixture.friction = m_friction;
    fixture.restitution = m_restitution;
    m_body->CreateFixture(&fixture);
}

void Body2D::Leave()
{
    if (m_body != nullptr) {
        m_body->GetWorld()->DestroyBody(m_body);
        m_body = nullptr;
    }
}

void Body2D::FollowObject()
{
    const Vec3 now = transform().Position();
    if (now.x == m_synced.x && now.y == m_synced.y) {
        return;
    }
    m_synced = now;
    m_body->SetTransform(b2Vec2(now.x / m_unitsPerMetre, now.y / m_unitsPerMetre), 0.0f);
    // SetTransform does not wake a sleeping body, which would otherwise hang where it was put.
    m_body->SetAwake(true);
}

void Body2D::WriteBack()
{
    if (m_body->GetType() == b2_staticBody || !m_body->IsAwake()) {
        return;
    }
    const b2Vec2& at = m_body->GetPosition();
    const Vec3 now = transform().Position();
    transform().SetPosition(Vec3(at.x * m_unitsPerMetre, at.y * m_unitsPerMetre, now.z));
    // Read back instead of reusing the computed value: the trip through a parent's transform may
    // round, and FollowObject compares exactly.
    m_synced = transform().Position();
}

Vec2 Body2D::Velocity() const
{
    if (m_body == nullptr) {
        return Vec2(0.0f);
    }
    const b2Vec2& velocity = m_body->GetLinearVelocity();
    return Vec2(velocity.x, velocity.y) * m_unitsPerMetre;
}

// Outside the world the value is dropped, not kept for the next Enter.
void Body2D::SetVelocity(const Vec2& velocity)
{
    if (m_body != nullptr) {
        m_body->SetLinearVelocity(b2Vec2(velocity.x / m_unitsPerMetre, velocity.y / m_unitsPerMetre));
    }
}

float Body2D::Speed() const { return glm::length(Velocity()); }

} // namespace engine
