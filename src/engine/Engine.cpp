/*
 * Owns the one engine and drives its services frame by frame. Create() fills a static slot and
 * mirrors it in s_current, which Instance() reads; Reset() empties both. The constructor hands
 * services the clock, scene and assets they share, and Tick() runs them in a fixed order.
 */
#include "engine/Engine.h"

#include "engine/AppSettings.h"
#include "engine/Audio.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Physics.h"
#include "engine/RoutineRunner.h"
#include "engine/Scene.h"
#include "engine/TextMetrics.h"
#include "engine/TweenRunner.h"
#include "engine/UIInput.h"
#include "engine/UIRect.h"
#include "engine/UIRoot.h"
#include "engine/World2D.h"

namespace engine {

namespace {

std::unique_ptr<Engine>& Slot()
{
    static std::unique_ptr<Engine> engine;
    return engine;
}

} // namespace

Engine& Engine::Create()
{
    auto& slot = Slot();
    if (!slot) {
        // The constructor is private, out of make_unique's reach, hence the plain new.
        slot.reset(new Engine());
    }
    s_current = slot.get();
    return *slot;
}

void Engine::Reset()
{
    s_current = nullptr;
    Slot().reset();
    AppSettings::Reset();
}

// Members initialise in declaration order, so m_time, m_assets and m_scene exist before the
// services that take them.
Engine::Engine()
    : m_scene(std::make_unique<Scene>()),
      m_routines(std::make_unique<RoutineRunner>(m_time)),
      m_tweens(std::make_unique<TweenRunner>()),
      m_physics(std::make_unique<Physics>(*m_scene)),
      m_world2D(std::make_unique<World2D>()),
      m_preferences(std::make_unique<MemoryPreferenceStore>()),
      m_textMetrics(std::make_unique<TextMetrics>()),
      m_audio(std::make_unique<Audio>(m_assets, m_time))
{
    m_scene->SetAssets(&m_assets);
}

// Shutdown() runs before any member is destroyed, so the services are all still there while they
// let go of their contents.
Engine::~Engine() { Shutdown(); }

void Engine::Shutdown()
{
    m_routines->StopAll();
    m_tweens->KillAll();
    m_physics->Reset();
    m_world2D->Reset();
    m_scene->Clear();
}

void Engine::SetPreferences(std::unique_ptr<PreferenceStore> store)
{
    if (store) {
        m_preferences = std::move(store);
    }
}

void Engine::SetTextMetrics(std::unique_ptr<TextMetrics> metrics)
{
    m_textMetrics = metrics ? std::move(metrics) : std::make_unique<TextMetrics>();
}

void Engine::Tick(float deltaTime)
{
    // m_laidOutCanvas starts at zero, so the first tick with a non-zero canvas also lays out.
    if (const Vec2 canvas = UIRoot::CanvasSize(); canvas != m_laidOutCanvas) {
        UIRect::FollowAll(*m_scene);
        m_laidOutCanvas = canvas;
    }
    m_time.Advance(deltaTime);
    m_physics->Step();
    m_world2D->Step(m_time.DeltaTime());
    UIInput::Process(*m_scene, m_input);
    m_scene->TickComponents();
    m_routines->Tick();
    m_tweens->Tick(m_time.UnscaledDeltaTime());
    m_audio->Tick(m_time.UnscaledDeltaTime());
    // Cleared only after UIInput and the components have run, so a press fed before the tick is
    // seen in that tick and not the next.
    m_input.EndFrame();
    m_preferences->EndFrame();
}

} // namespace engine
