#include "app/WebGame.h"

#include "app/WebSaveSync.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "services/AdTypes.h"

#include <emscripten.h>

#include <filesystem>
#include <string>
#include <system_error>

int WebGame::Start()
{
    // The browser owns the game from here on: it lives until the page goes away.
    auto* game = new WebGame();
    const int failure = game->Open();
    if (failure != 0) {
        delete game;
        return failure;
    }
    // fps 0: the browser's animation frames; the frame cap is the front end's.
    emscripten_set_main_loop_arg(&WebGame::Frame, game, 0, 1);
    return 0;
}

int WebGame::Open()
{
    std::error_code error;
    std::filesystem::create_directories(SAVE_FOLDER, error);
    engine::SqlitePreferenceStore::OpenResult opened = engine::SqlitePreferenceStore::Open(SAVE_FILE);
    if (!opened.store) {
        engine::Log::Error("web: " + opened.error);
        return 2;
    }
    m_store = opened.store.get();
    m_session = std::make_unique<GameSession>(GameSession::Settings{ASSET_FOLDER, std::move(opened.store), {}, false});
    m_session->SetServices(AdBackend::None, nullptr);
    m_frontEnd = CreateWindowFrontEnd();
    if (!m_frontEnd->Open(FrontEndOptions{})) {
        engine::Log::Error("web: cannot open the game's canvas");
        return 1;
    }
    m_loop.emplace(*m_session, m_frontEnd.get(), nullptr, GameLoop::Settings{});
    return 0;
}

void WebGame::Frame(void* game)
{
    auto* self = static_cast<WebGame*>(game);
    if (!self->m_frontEnd->FrameDue()) {
        return;
    }
    const bool running = self->m_loop->Step();
    self->ReportCommits();
    if (!running) {
        self->Finish();
    }
}

void WebGame::ReportCommits() { WebSaveSync::ForBrowser().AfterFrame(m_store->Commits()); }

void WebGame::Finish()
{
    emscripten_cancel_main_loop();
    if (!m_session->WriteUnsaved()) {
        engine::Log::Error(std::string("web: progress could not be saved to ") + SAVE_FILE);
    }
    ReportCommits();
    m_frontEnd->Close();
    engine::Log::Info("Run ended after " + std::to_string(m_loop->Frames()) + " frames");
    engine::Log::Flush();
}
