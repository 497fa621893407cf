/*
 * Runs a particle effect on its own cycle clock. Each Update may restart the effect, then ages
 * what is alive and last emits what the cycle owes, so particles from that last step begin to age
 * in the next frame. Emission fills m_particles when the screen is drawn and m_unseen when it is
 * not; either one keeps the effect alive, and a non-looping system plays on until both are empty.
 */
#include "engine/ParticleSystem.h"

#include "engine/ActivationStamp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void ParticleSystem::Load(const nlohmann::json& settings)
{
    m_color = JsonSettings::ReadColor(settings, "color", m_color);
    // The setter turns a negative count into 0, as SetDuration below does for a negative length.
    SetCount(JsonSettings::Int(settings, "count", m_count));
    m_size = JsonSettings::Float(settings, "size", m_size);
    m_speed = JsonSettings::Float(settings, "speed", m_speed);
    m_lifetime = JsonSettings::Float(settings, "lifetime", m_lifetime);
    SetDuration(JsonSettings::Float(settings, "duration", m_duration));
    m_loop = JsonSettings::Bool(settings, "loop", m_loop);
    m_gravity = JsonSettings::Vector3(settings, "gravity", m_gravity);
    m_playOnAwake = JsonSettings::Bool(settings, "playOnAwake", m_playOnAwake);
}

void ParticleSystem::Update()
{
    if (m_playOnAwake) {
        unsigned stamp = ActivationStamp::Of(transform());
        // The flag covers the first update, when a stamp of 0 would otherwise pass for one already
        // seen.
        if (!m_seenOnce || stamp != m_seenStamp) {
            m_seenOnce = true;
            m_seenStamp = stamp;
            Play();
        }
    }
    float dt = Engine::Instance().GetTime().DeltaTime();
    if (HasLiveParticles()) {
        Simulate(dt);
    }
    AdvanceEmission(dt);
    if (m_playing && !m_emitting && !m_loop && !HasLiveParticles()) {
        m_playing = false;
    }
    if (!m_playOnAwake && !m_playing && !HasLiveParticles()) {
        // Nothing to emit or age until Play. One that plays on awake stays: it must see
        // its object activated anew or moved under other parents (the stamp changes).
        SleepUpdates();
    }
}

void ParticleSystem::Play()
{
    if (m_playing) {
        return;
    }
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0.0f;
    m_emittedInCycle = 0;
    // With no duration the whole count is due at time 0 and bursts here; with a longer cycle
    // nothing is due yet.
    AdvanceEmission(0.0f);
    WakeUpdates();
}

void ParticleSystem::Stop()
{
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::AdvanceEmission(float deltaTime)
{
    if (!m_emitting) {
        return;
    }
    // A looping cycle needs a length, or it would burst every frame.
    bool loops = m_loop && m_duration > 0.0f;
    m_cycleTime += deltaTime;
    while (m_emitting) {
        float progress = m_duration > 0.0f ? std::min(m_cycleTime / m_duration, 1.0f) : 1.0f;
        // Working from the total due, not a per-frame share, loses no fractions: 10 particles over
        // 1 s make 2 due at 0.25 s and 3 at 0.35 s, so the second step emits 1.
        int due = static_cast<int>(std::floor(static_cast<float>(m_count) * progress));
        Emit(due - m_emittedInCycle);
        // If the count is lowered in mid-cycle, fewer may be due than were emitted; taking the
        // larger keeps those from being emitted a second time.
        m_emittedInCycle = std::max(due, m_emittedInCycle);
        if (m_cycleTime < m_duration) {
            return;
        }
        if (!loops) {
            m_emitting = false;
            return;
        }
        // The time left over carries into the next cycle. With a duration of 1 s and 2.5 s on the
        // clock, the loop completes two cycles and emits half of a third.
        m_cycleTime -= m_duration;
        m_emittedInCycle = 0;
    }
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0) {
        return;
    }
    Engine& engine = Engine::Instance();
    Random& random = engine.GetRandom();
    if (!engine.GetScreen().Drawn()) {
        EmitUnseen(count, random);
        return;
    }
    Vec3 origin = transform().Position();
    for (int i = 0; i < count; ++i) {
        // Uniform direction on the unit sphere.
        float z = random.Range(-1.0f, 1.0f);
        float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        // Rounding could bring the difference just below zero, and its root would be NaN.
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 direction(ring * std::cos(angle), ring * std::sin(angle), z);
        m_particles.push_back({origin, direction * m_speed, 0.0f, m_lifetime, m_size, m_color});
    }
}

void ParticleSystem::EmitUnseen(int count, Random& random)
{
    for (int i = 0; i < count; ++i) {
        // The same draws as a drawn emission's directions.
        random.Range(-1.0f, 1.0f);
        random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    }
    // One entry stands for the whole batch, whose particles share birth and lifetime. Entries that
    // cannot outlast it go first: lifetimes 3 and 1 followed by a new 2 become 3 and 2.
    while (!m_unseen.empty() && m_unseen.back().lifetime <= m_lifetime) {
        m_unseen.pop_back();
    }
    m_unseen.push_back({0.0f, m_lifetime});
}

void ParticleSystem::Simulate(float deltaTime)
{
    for (Lifespan& span : m_unseen) {
        span.age += deltaTime;
    }
    std::erase_if(m_unseen, [](const Lifespan& span) { return span.age >= span.lifetime; });
    for (Particle& particle : m_particles) {
        particle.age += deltaTime;
        // Velocity changes before position, so gravity already bends the path in this step.
        particle.velocity += m_gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
        float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
        // Fades from the start colour's alpha, not the particle's own, so the fade does not
        // compound: a quarter through its life a particle has 0.75 of it.
        particle.color.a = m_color.a * std::max(0.0f, 1.0f - life);
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

} // namespace engine
