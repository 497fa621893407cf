/*
 * Checks how a particle system's playing state, live particles and use of random numbers change as
 * the scene is stepped. Each fixture builds its effects, the tests run frames and then read
 * IsPlaying, IsAlive or Particles. Playing and living are separate: a stopped system stays alive
 * until its last particle dies. One fixture plays the same script drawn and undrawn and compares
 * the two records; another asks whether a finished effect is still among the scene's live
 * components.
 */
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using engine::ParticleSystem;
using engine::Vec3;

// One effect at x = 2, off the origin, so world positions can be told from local ones. Looping and
// play on awake are not set here: the tests lean on the component's defaults.
class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystemTest()
    {
        // Particles() stays empty while the screen is not drawn, so tests that look at particles
        // need this.
        Eng().GetScreen().SetDrawn(true);
        engine::GameObject* object = GetScene().CreateObject("CoinFX");
        object->GetTransform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
        fx = object->AddComponent<ParticleSystem>();
        fx->SetCount(20);
        fx->SetDuration(0.5f);
        fx->SetLifetime(0.4f);
        fx->SetSpeed(2.0f);
    }
    ParticleSystem* fx = nullptr;
};

TEST_F(ParticleSystemTest, NonLoopingSystemStopsByItselfAfterDurationAndLifetime)
{
    Run(1); // plays on awake
    ASSERT_TRUE(fx->IsPlaying());
    // 21 frames of 1/60 s make 0.35 s, short of the 0.5 s duration, so the system must still be
    // playing.
    Run(20);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_FALSE(fx->Particles().empty());
    for (const auto& particle : fx->Particles()) {
        // Particles leave the object's position in a straight line at speed 2: at age 0.1 s one is
        // 0.2 from x = 2.
        EXPECT_NEAR(glm::distance(particle.position, Vec3(2.0f, 0.0f, 0.0f)), 2.0f * particle.age, 1e-3f);
    }
    // A particle born at 0.5 s lives until 0.9 s. The 21 frames already run come off and two
    // frames of slack go on: 0.9 - 0.35 + 0.033 = 0.583 s.
    RunSeconds(0.9f - 21.0f / 60.0f + 2.0f / 60.0f);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_TRUE(fx->Particles().empty());
}

TEST_F(ParticleSystemTest, LoopingSystemPlaysUntilStoppedAndReplaysWhenReactivated)
{
    fx->SetLoop(true);
    RunSeconds(3.0f);
    EXPECT_TRUE(fx->IsPlaying());
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive()) << "live particles finish their lives";
    // 30 frames are 0.5 s, longer than the 0.4 s lifetime.
    Run(30);
    EXPECT_FALSE(fx->IsAlive());

    fx->gameObject().SetActive(false);
    Run(1);
    fx->gameObject().SetActive(true);
    Run(1);
    EXPECT_TRUE(fx->IsPlaying()) << "a pooled effect plays again when activated";
}

} // namespace

namespace {

/// What the game can see of a few particle systems over a run: each frame whether each one
/// plays and lives, then the random source's next number.
struct Seen {
    // Two entries per system per frame, IsPlaying then IsAlive, in the order burst, cycle, loop.
    std::vector<bool> states;
    // A run that drew one number more or fewer leaves the generator elsewhere in its sequence,
    // which shows here.
    uint32_t nextRandom = 0;
    bool anyParticleShown = false;
};

class UnseenParticlesTest : public EngineTest, public ::testing::WithParamInterface<float> {
protected:
    ParticleSystem* System(const char* name, int count, float duration, float lifetime, bool loop)
    {
        engine::GameObject* object = GetScene().CreateObject(name);
        auto* fx = object->AddComponent<ParticleSystem>();
        fx->SetCount(count);
        fx->SetDuration(duration);
        fx->SetLifetime(lifetime);
        fx->SetLoop(loop);
        m_objects.push_back(object);
        return fx;
    }

    /// Bursts replayed the moment they end, a cycle whose lifetime changes every frame
    /// (shorter and longer in turn), and a loop stopped halfway with particles still alive.
    Seen Play(bool drawn)
    {
        // Systems left from the first run would otherwise keep emitting beside the second run's
        // and disturb the shared random source.
        for (engine::GameObject* object : m_objects) {
            object->SetActive(false);
        }
        Eng().GetScreen().SetDrawn(drawn);
        // Both runs must start from the same generator state, or nextRandom could not be compared.
        Eng().GetRandom().Seed(7);
        ParticleSystem* burst = System("Burst", 5, 0.0f, 0.3f, false);
        ParticleSystem* cycle = System("Cycle", 20, 0.5f, 0.4f, false);
        ParticleSystem* loop = System("Loop", 6, 0.25f, 0.6f, true);
        const std::vector<ParticleSystem*> systems{burst, cycle, loop};
        Seen seen;
        const float dt = GetParam();
        const int frames = static_cast<int>(3.0f / dt);
        for (int frame = 0; frame < frames; ++frame) {
            // Climbs from 0.1 s to 0.52 s over seven frames, then falls back to 0.1 s, so the
            // lifetime can drop below the age of particles already born.
            cycle->SetLifetime(0.1f + 0.07f * static_cast<float>(frame % 7));
            Run(1, dt);
            burst->Play();
            if (frame % 40 == 0) {
                cycle->Play();
            }
            if (frame == frames / 2) {
                loop->Stop();
            }
            for (const ParticleSystem* fx : systems) {
                seen.states.push_back(fx->IsPlaying());
                seen.states.push_back(fx->IsAlive());
                seen.anyParticleShown = seen.anyParticleShown || !fx->Particles().empty();
            }
        }
        seen.nextRandom = Eng().GetRandom().Next();
        return seen;
    }

    std::vector<engine::GameObject*> m_objects;
};

TEST_P(UnseenParticlesTest, PlayAndDieInTheSameFramesAndDrawTheSameNumbersAsDrawnOnes)
{
    const Seen drawn = Play(true);
    const Seen unseen = Play(false);
    EXPECT_TRUE(drawn.anyParticleShown);
    EXPECT_FALSE(unseen.anyParticleShown) << "nothing draws them";
    EXPECT_EQ(unseen.states, drawn.states);
    EXPECT_EQ(unseen.nextRandom, drawn.nextRandom);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, UnseenParticlesTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace

namespace {

class ParticleSleepTest : public EngineTest, public ::testing::WithParamInterface<float> {
protected:
    // The effect hangs under a parent so that a test can switch the parent instead of the effect's
    // own object. With 0.25 s each of duration and lifetime, a cycle is over after 0.5 s.
    ParticleSystem* System(bool playOnAwake)
    {
        engine::GameObject* parent = GetScene().CreateObject("Floor");
        engine::GameObject* object = GetScene().CreateObject("Sparks", &parent->GetTransform());
        auto* fx = object->AddComponent<ParticleSystem>();
        fx->Load(nlohmann::json{{"count", 8}, {"duration", 0.25}, {"lifetime", 0.25}, {"playOnAwake", playOnAwake}});
        return fx;
    }
    bool Live(const ParticleSystem* fx)
    {
        const auto& list = GetScene().LiveComponents();
        return std::find(list.begin(), list.end(), fx) != list.end();
    }
};

TEST_P(ParticleSleepTest, FinishedEffectLeavesTheLoopUntilPlayedAgain)
{
    const float dt = GetParam();
    ParticleSystem* fx = System(false);
    fx->Play();
    RunSeconds(1.0f, dt);
    ASSERT_FALSE(fx->IsAlive());
    EXPECT_FALSE(Live(fx)) << "nothing to emit or age";

    fx->Play();
    // Checked before a frame runs: Play itself has to put the system back in the list.
    EXPECT_TRUE(Live(fx));
    RunSeconds(0.25f, dt);
    EXPECT_TRUE(fx->IsAlive()) << "the new cycle's particles still live";
    RunSeconds(0.5f, dt);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_FALSE(Live(fx));
}

TEST_P(ParticleSleepTest, FinishedEffectThatPlaysOnAwakeStaysToSeeItsObjectActivatedAgain)
{
    const float dt = GetParam();
    ParticleSystem* fx = System(true);
    RunSeconds(1.0f, dt);
    ASSERT_FALSE(fx->IsAlive());
    EXPECT_TRUE(Live(fx));

    engine::GameObject& parent = fx->transform().Parent()->gameObject();
    parent.SetActive(false);
    // No frame runs between the two switches, so no step sees the object inactive, yet the effect
    // must start again.
    parent.SetActive(true);
    Run(1, dt);
    EXPECT_TRUE(fx->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ParticleSleepTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
