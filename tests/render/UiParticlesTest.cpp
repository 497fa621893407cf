// Which particles the interface draws and where on its canvas, without a GPU.

#include "render/UiParticles.h"

#include "support/GameTest.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/UIRoot.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

const Vec2 CANVAS(1080.0f, 1920.0f);

class UiParticlesTest : public GameTest, public ::testing::WithParamInterface<float> {
protected:
    /// As in a window: particles are only kept where something draws them.
    UiParticlesTest() { Eng().GetScreen().SetDrawn(true); }

    engine::Scene& GetScene() { return Eng().GetScene(); }

    /// A still emitter (speed 0) of `count` particles of `size`, at `local` under `parent`.
    engine::ParticleSystem* Emitter(const char* name, engine::Transform* parent, const Vec3& local, int count, float size)
    {
        engine::GameObject* go = GetScene().CreateObject(name, parent);
        go->GetTransform().SetLocalPosition(local);
        auto* particles = go->AddComponent<engine::ParticleSystem>();
        particles->SetSpeed(0.0f);
        particles->SetCount(count);
        particles->SetSize(size);
        particles->SetDuration(0.0f);
        particles->SetLifetime(5.0f);
        particles->Play();
        return particles;
    }

    engine::GameObject* Canvas(const Vec3& position, float scale)
    {
        engine::GameObject* canvas = GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::UIRoot>();
        canvas->GetTransform().SetPosition(position);
        canvas->GetTransform().SetLocalScale(Vec3(scale));
        return canvas;
    }
};

TEST_P(UiParticlesTest, OnlyLiveInterfaceParticlesAreCollectedAtTheirCanvasPoint)
{
    // A canvas placed anywhere in the world still maps its particles back onto itself.
    engine::GameObject* canvas = Canvas(Vec3(200.0f, -50.0f, 3.0f), 2.0f);
    Emitter("Flight", &canvas->GetTransform(), Vec3(100.0f, 300.0f, 0.0f), 3, 34.0f);
    Emitter("WorldSparks", nullptr, Vec3(1.0f, 2.0f, 0.0f), 5, 0.2f);
    engine::GameObject* hidden = GetScene().CreateObject("Hidden", &canvas->GetTransform());
    Emitter("HiddenSparks", &hidden->GetTransform(), Vec3(0.0f), 4, 10.0f);
    Run(2, GetParam());
    hidden->SetActive(false);

    const std::vector<render::UiParticles::Square> squares = render::UiParticles::Collect(GetScene(), CANVAS);
    ASSERT_EQ(squares.size(), 3u) << "world particles and those of inactive objects are not the interface's";
    for (const render::UiParticles::Square& square : squares) {
        EXPECT_NEAR(square.centre.x, 100.0f + CANVAS.x * 0.5f, 1e-2f);
        EXPECT_NEAR(square.centre.y, 300.0f + CANVAS.y * 0.5f, 1e-2f);
        EXPECT_FLOAT_EQ(square.size, 34.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, UiParticlesTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
