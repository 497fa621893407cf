/*
 * Wraps a GameSession built on the caller's store and advances it in fixed steps.
 */
#include "FuzzGame.h"

#include "app/GameSession.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace fuzz {

namespace {
constexpr float FRAME = 1.0f / 60.0f;
}

FuzzGame::FuzzGame(std::unique_ptr<engine::PreferenceStore> store)
{
    GameSession::Settings settings;
    settings.assets = FORGEYARD_ASSET_DIR;
    settings.store = std::move(store);
    // A fixed seed lets a saved input replay the same way.
    settings.seed = 1;
    m_session = std::make_unique<GameSession>(std::move(settings));
}

// Defined here because unique_ptr needs the complete GameSession, which the header only
// forward-declares.
FuzzGame::~FuzzGame() = default;

void FuzzGame::Run(int frames)
{
    for (int i = 0; i < frames; ++i) {
        m_session->Tick(FRAME);
    }
}

void FuzzGame::QuietLog() { engine::Log::EnableConsole(false); }

} // namespace fuzz
