#include "engine/World2D.h"

#include "engine/Body2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
/// Frame-time slack so that frames of exactly FIXED_STEP never skip or double a step.
constexpr double STEP_TOLERANCE = 1e-6;

} // namespace

World2D::World2D() : m_world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) { SetGravity(m_gravity); }

World2D::~World2D() { Reset(); }

void World2D::SetGravity(const Vec2& gravity)
{
    m_gravity = gravity;
    m_world->SetGravity(b2Vec2(gravity.x / m_unitsPerMetre, gravity.y / m_unitsPerMetre));
}

void World2D::SetUnitsPerMetre(float unitsPerMetre)
{
    if (unitsPerMetre > 0.0f) {
        m_unitsPerMetre = unitsPerMetre;
        SetGravity(m_gravity);
    }
}

void World2D::Add(Body2D& body)
{
    if (body.m_world == this) {
        return;
    }
    body.m_world = this;
    m_bodies.push_back(&body);
}

void World2D::Remove(Body2D& body)
{
    if (body.m_world != this) {
        return;
    }
    body.Leave();
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), &body), m_bodies.end());
    body.m_world = nullptr;
}

void World2D::Reset()
{
    for (Body2D* body : m_bodies) {
        body->Leave();
        body->m_world = nullptr;
    }
    m_bodies.clear();
    m_accumulator = 0.0;
}

int World2D::BodiesInWorld() const
{
    return static_cast<int>(std::count_if(m_bodies.begin(), m_bodies.end(), [](const Body2D* body) {
        return body->InWorld();
    }));
}

void World2D::Step(float deltaTime)
{
    const bool joinedOrLeft = SyncMembership();
    SyncFromObjects();
    // A world where every body sleeps and none came or went stays as it is in a step: the
    // step is skipped (a tray of settled weapons costs nothing).
    const bool moves = joinedOrLeft || AnyAwake();
    m_accumulator += std::max(0.0f, deltaTime);
    m_lastSubsteps = 0;
    while (m_accumulator + STEP_TOLERANCE >= FIXED_STEP && m_lastSubsteps < MAX_SUBSTEPS) {
        if (moves) {
            m_world->Step(FIXED_STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        }
        m_accumulator -= FIXED_STEP;
        ++m_lastSubsteps;
    }
    // A frame longer than the substeps can take drops its rest instead of piling it up.
    m_accumulator = m_lastSubsteps == MAX_SUBSTEPS ? 0.0 : std::max(m_accumulator, 0.0);
    WriteBack();
}

bool World2D::SyncMembership()
{
    bool changed = false;
    for (Body2D* body : m_bodies) {
        const bool wanted = body->WantsWorld();
        if (body->InWorld() && (!wanted || body->Reactivated())) {
            body->Leave();
            changed = true;
        }
        if (wanted && !body->InWorld()) {
            body->Enter(*m_world, m_unitsPerMetre);
            changed = true;
        }
    }
    return changed;
}

bool World2D::AnyAwake() const
{
    for (const b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->IsAwake()) {
            return true;
        }
    }
    return false;
}

void World2D::SyncFromObjects()
{
    for (Body2D* body : m_bodies) {
        if (body->InWorld()) {
            body->FollowObject();
        }
    }
}

void World2D::WriteBack()
{
    for (Body2D* body : m_bodies) {
        if (body->InWorld()) {
            body->WriteBack();
        }
    }
}

} // namespace engine
