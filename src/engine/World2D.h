#pragma once
// A 2D physics world (Box2D) for the bodies of the interface layer, such as the weapons
// that fall and pile up in a tray.
//
// The game sees world units only (canvas units for the interface); Box2D runs in metres,
// one metre being UnitsPerMetre() world units, so its tolerances stay sane. A body lives
// in the world's x-y plane; z and rotation of its object are left alone.
//
// Step(dt), once per frame before the components update:
// 1. bodies whose objects became inactive (pooled) leave the world; bodies active again
//    (also when switched off and on within one frame) enter it at their object's
//    position, at rest;
// 2. a body whose object was moved by someone else since the last step (its parent
//    moved, a script placed it) is put where its object now is, keeping its velocity;
// 3. the world advances in fixed steps of FIXED_STEP (two at 1/30 s frames), at most
//    MAX_SUBSTEPS per frame, the remainder carried to the next frame (dropped when the
//    frame needed more than MAX_SUBSTEPS); while every body sleeps and none came or went,
//    Box2D is not called;
// 4. moving bodies write their positions back to their objects.
// Changing the world inside Box2D's callbacks is not possible: there are none here.

#include "engine/VectorMath.h"

#include <memory>
#include <vector>

class b2World;

namespace engine {

class Body2D;

class World2D {
public:
    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    static constexpr int MAX_SUBSTEPS = 8;
    static constexpr float DEFAULT_UNITS_PER_METRE = 100.0f;
    /// Downward pull in world units per second squared.
    static constexpr float DEFAULT_GRAVITY = -3000.0f;

    World2D();
    World2D(const World2D&) = delete;
    World2D& operator=(const World2D&) = delete;
    ~World2D();

    void Step(float deltaTime);
    /// Takes every body out of the world and forgets them.
    void Reset();

    /// Gravity in world units per second squared.
    Vec2 Gravity() const { return m_gravity; }
    void SetGravity(const Vec2& gravity);
    float UnitsPerMetre() const { return m_unitsPerMetre; }
    /// Takes effect for bodies entering the world from now on; call before any body enters.
    void SetUnitsPerMetre(float unitsPerMetre);

    /// Called by Body2D; a body registers once.
    void Add(Body2D& body);
    void Remove(Body2D& body);
    size_t BodyCount() const { return m_bodies.size(); }
    /// Bodies now taking part in the simulation.
    int BodiesInWorld() const;
    /// Fixed steps taken by the last Step().
    int LastSubsteps() const { return m_lastSubsteps; }

private:
    /// Whether a body entered or left the world.
    bool SyncMembership();
    bool AnyAwake() const;
    void SyncFromObjects();
    void WriteBack();

    std::unique_ptr<b2World> m_world;
    std::vector<Body2D*> m_bodies;
    Vec2 m_gravity{0.0f, DEFAULT_GRAVITY};
    float m_unitsPerMetre = DEFAULT_UNITS_PER_METRE;
    double m_accumulator = 0.0;
    int m_lastSubsteps = 0;
};

} // namespace engine
