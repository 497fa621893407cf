#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

#include "support/EngineTest.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystemTest()
    {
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
    Run(20);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_FALSE(fx->Particles().empty());
    for (const auto& particle : fx->Particles()) {
        EXPECT_NEAR(glm::distance(particle.position, Vec3(2.0f, 0.0f, 0.0f)), 2.0f * particle.age, 1e-3f);
    }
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
    Run(30);
    EXPECT_FALSE(fx->IsAlive());

    fx->gameObject().SetActive(false);
    Run(1);
    fx->gameObject().SetActive(true);
    Run(1);
    EXPECT_TRUE(fx->IsPlaying()) << "a pooled effect plays again when activated";
}

} // namespace
