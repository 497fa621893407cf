#pragma once
// A simple particle effect the renderer draws as coloured squares.
//
// Life cycle: Play() starts a cycle of `duration` seconds that emits `count` particles
// evenly over it (all at once when the duration is 0); a looping system starts the next
// cycle at once. Particles leave the object's world position in random directions (from
// the engine Random) at `speed`, live `lifetime` seconds and fade out. A non-looping
// system stops playing by itself once its cycle is over and its last particle has died,
// duration + lifetime after Play. Stop() ends playing and emitting at once; live
// particles finish their lives (IsAlive). Play() on a playing system changes nothing.
// With "playOnAwake" the system plays when its object first updates and again whenever
// the object was activated anew (pooled effects). Any other system with nothing playing
// or alive leaves the frame loop until Play.
//
// While nothing draws the screen (Screen::Drawn: headless runs, tests) particles have no
// position to keep: an emission still draws its directions from the engine Random, so the
// run's numbers stay the same, and the system keeps only when its particles die, so that
// IsPlaying and IsAlive change in the same frames as on screen. Particles() is then empty.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/VectorMath.h"

#include <vector>

namespace engine {

class Random;

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        Color color = COLOR_WHITE;
    };

    /// Keys: "color", "count", "size", "speed", "lifetime", "duration", "loop",
    /// "gravity" [x,y,z], "playOnAwake".
    void Load(const nlohmann::json& settings) override;
    void Update() override;

    void Play();
    void Stop();
    /// From Play until Stop, or for a non-looping system until its cycle and particles end.
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_emitting; }
    /// Emitting or some particle still alive.
    bool IsAlive() const { return m_playing || HasLiveParticles(); }
    void Clear()
    {
        m_particles.clear();
        m_unseen.clear();
    }
    /// Live particles in world space; colour alpha already faded by age (none emitted
    /// while nothing draws the screen).
    const std::vector<Particle>& Particles() const { return m_particles; }

    Color StartColor() const { return m_color; }
    void SetStartColor(const Color& color) { m_color = color; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count < 0 ? 0 : count; }
    float Size() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float Lifetime() const { return m_lifetime; }
    void SetLifetime(float seconds) { m_lifetime = seconds; }
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds < 0.0f ? 0.0f : seconds; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

private:
    /// The age and lifetime of an unseen particle.
    struct Lifespan {
        float age = 0.0f;
        float lifetime = 0.0f;
    };

    bool HasLiveParticles() const { return !m_particles.empty() || !m_unseen.empty(); }
    void Emit(int count);
    /// Records `count` particles emitted while nothing draws, drawing their directions.
    void EmitUnseen(int count, Random& random);
    void Simulate(float deltaTime);
    void AdvanceEmission(float deltaTime);

    Color m_color = COLOR_WHITE;
    int m_count = 10;
    float m_size = 0.1f;
    float m_speed = 1.0f;
    float m_lifetime = 1.0f;
    float m_duration = 1.0f;
    bool m_loop = false;
    Vec3 m_gravity{0.0f};
    bool m_playOnAwake = true;
    unsigned m_seenStamp = 0;
    bool m_seenOnce = false;

    bool m_playing = false;
    bool m_emitting = false;
    float m_cycleTime = 0.0f;
    int m_emittedInCycle = 0;
    std::vector<Particle> m_particles;
    /// Unseen particles that may outlive every later one: an older particle is never
    /// younger, so one with no longer a lifetime than a newer one dies no later than it.
    /// Ages and lifetimes both fall from front to back; usually one entry.
    std::vector<Lifespan> m_unseen;
};

} // namespace engine
