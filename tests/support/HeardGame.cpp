/*
 * Starts a real GameSession on a prepared save, swaps in a recording audio back end and plays
 * until start-up is over. Tests then tap and tick through this object, and read the sounds from
 * Heard().
 */
#include "support/HeardGame.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/UIRect.h"

#include <gtest/gtest.h>

HeardGame::HeardGame(const Keys& keys, float dt) : m_dt(dt)
{
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->Set("Floor_Sword", 1);
    store->Set("IsOnTeach", 0);
    // Written after the defaults, so a caller's key can override them.
    for (const auto& [key, value] : keys) {
        store->Set(key, value);
    }
    m_session = std::make_unique<GameSession>(GameSession::Settings{FORGEYARD_TEST_ASSET_DIR, std::move(store), 1u, false});
    engine::Engine& eng = engine::Engine::Instance();
    auto backend = std::make_unique<engine::RecordingAudioBackend>(eng.GetTime());
    // Audio takes ownership below; this plain pointer is valid only while it keeps that back end.
    m_recording = backend.get();
    eng.GetAudio().SetBackend(std::move(backend));
    // Start-up, and the loading screen fading out from over the buttons.
    RunSeconds(0.5f);
    // Drops start-up sounds, so tests hear only what they cause.
    m_recording->Clear();
}

void HeardGame::Run(int frames)
{
    for (int i = 0; i < frames; ++i) {
        m_session->Tick(m_dt);
    }
}

// Rounds to the nearest frame: 0.5 s at 1/60 s gives 30.5, cut to 30.
void HeardGame::RunSeconds(float seconds) { Run(static_cast<int>(seconds / m_dt + 0.5f)); }

void HeardGame::TapAt(engine::Vec2 at)
{
    engine::Input& input = engine::Engine::Instance().GetInput();
    input.PointerDownAt(at);
    Run(1);
    input.PointerUpAt(at);
    Run(1);
}

void HeardGame::Tap(const engine::GameObject* object)
{
    const engine::UIRect* rect = object != nullptr ? object->GetComponent<engine::UIRect>() : nullptr;
    if (rect == nullptr) {
        ADD_FAILURE() << "nothing to tap";
        return;
    }
    TapAt(rect->ScreenCenter());
}
