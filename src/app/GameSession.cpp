#include "app/GameSession.h"

#include "app/Autoplayer.h"
#include "core/DebugKeys.h"
#include "core/GameReset.h"
#include "core/SaveKeys.h"
#include "game/Launch.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "model/OwedPayout.h"
#include "services/AdSdk.h"
#include "services/AdsManager.h"
#include "services/SDKBundle.h"
#include "ui/AwayMgr.h"

#include <cmath>

GameSession::GameSession(Settings settings)
{
    GameReset::ResetAll();
    engine::Engine& engine = engine::Engine::Instance();
    engine.GetAssets().SetRoot(settings.assets);
    engine.SetPreferences(std::move(settings.store));
    // A frame's changes are saved together when it ends, one commit a frame at most; what
    // the factory earns by itself waits up to a game second.
    engine.Preferences().GatherUntilFrameEnd();
    engine.Preferences().LetWait(&SaveKeys::IsIdleIncome, IDLE_SAVE_SECONDS,
                                 [] { return engine::Engine::Instance().GetTime().GameTime(); });
    if (settings.seed) {
        engine.GetRandom().Seed(*settings.seed);
    }
    DebugKeys::SetEnabled(settings.debugKeys);
    // The scene's camera exists before start-up, which hands it to the camera controller.
    engine.GetScene().Instantiate(engine.GetAssets().LoadPrefab("Prefab/Camera/Main Camera").get());
    m_ads = engine.GetScene().CreateObject(AdsManager::TYPE_NAME)->AddComponent<AdsManager>();
    m_launch = engine.GetScene().CreateObject("Launch")->AddComponent<Launch>();
}

GameSession::~GameSession() { GameReset::ResetAll(); }

void GameSession::Tick(float deltaTime, Autoplayer* player)
{
    engine::Engine& engine = engine::Engine::Instance();
    // Equal steps no longer than the game's chain of timers and flights takes in one step.
    // A spread start-up runs one of its steps a tick: a long frame while it runs (its own
    // step's) is one tick, so that the next frame has the next step.
    const bool spreadStarting = m_spread && !StartedUp();
    const int steps = deltaTime > MAX_STEP && !spreadStarting ? static_cast<int>(std::ceil(deltaTime / MAX_STEP)) : 1;
    for (int step = 0; step < steps; ++step) {
        if (player != nullptr) {
            player->BeforeStep();
        }
        const double before = engine.GetTime().GameTime();
        engine.Tick(deltaTime / static_cast<float>(steps));
        if (player != nullptr) {
            player->AfterStep(static_cast<float>(engine.GetTime().GameTime() - before));
        }
    }
    const bool focused = engine.GetScreen().Focused();
    if (m_focused && !focused) {
        engine.Preferences().WriteUnsaved();
    }
    m_focused = focused;
}

void GameSession::SetServices(std::optional<AdBackend> ads, std::unique_ptr<EventSink> events)
{
    if (ads) {
        m_ads->SetSdk(AdSdk::Create(*ads));
    }
    SDKBundle::SetEventSink(std::move(events));
}

void GameSession::SpreadStartUp()
{
    if (m_launch != nullptr) {
        m_launch->SpreadStartUp();
        m_spread = true;
    }
}

bool GameSession::StartedUp() const { return m_launch != nullptr && m_launch->StartedUp(); }

bool GameSession::WriteUnsaved()
{
    OwedPayout::Instance().PayAll();
    if (AwayMgr::HasInstance()) {
        AwayMgr::Instance().OnExit();
    }
    return engine::Engine::Instance().Preferences().WriteUnsaved();
}
