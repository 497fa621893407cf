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

// The page's live region takes the line (the page defines forgeyardAnnounce).
EM_JS(void, AnnounceLineOnPage, (const char* line), {
    if (typeof window.forgeyardAnnounce === "function") {
        window.forgeyardAnnounce(UTF8ToString(line));
    }
});

// A short pulse where the browser and the device can vibrate; nothing elsewhere.
EM_JS(void, VibrateOnPage, (int milliseconds), {
    if (typeof navigator.vibrate === "function") {
        navigator.vibrate(milliseconds);
    }
});

namespace {

WebGame* g_running = nullptr;

void AnnounceOnPage(const std::string& line) { AnnounceLineOnPage(line.c_str()); }

/// The page's vibration for the game's touch feedback.
class PageVibrator : public Vibrator {
public:
    void Vibrate(int milliseconds) override { VibrateOnPage(milliseconds); }
};

} // namespace

int WebGame::Start()
{
    // The browser owns the game from here on: it lives until the page goes away.
    auto* game = new WebGame();
    const int failure = game->Open();
    if (failure != 0) {
        delete game;
        return failure;
    }
    g_running = game;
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
    m_announcer = std::make_unique<WebAnnouncer>(&AnnounceOnPage);
    m_vibrator = std::make_unique<PageVibrator>();
    m_feedback = std::make_unique<TouchFeedback>(*m_vibrator);
    return 0;
}

WebGame* WebGame::Running() { return g_running; }

void WebGame::Pause(bool paused)
{
    if (paused) {
        emscripten_pause_main_loop();
        WebSaveSync::ForBrowser().Flush();
    } else {
        emscripten_resume_main_loop();
    }
}

void WebGame::Stop(bool write)
{
    g_running = nullptr;
    emscripten_cancel_main_loop();
    WebSaveSync& sync = WebSaveSync::ForBrowser();
    if (!write) {
        sync.Abandon();
        engine::Log::Info("web: another tab took the save; this one stopped without writing");
        return;
    }
    if (!m_session->WriteUnsaved()) {
        engine::Log::Error(std::string("web: progress could not be saved to ") + SAVE_FILE);
    }
    sync.CopyNow();
    sync.Stop();
    engine::Log::Info("web: the game stopped after writing its save");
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
    g_running = nullptr;
    emscripten_cancel_main_loop();
    if (!m_session->WriteUnsaved()) {
        engine::Log::Error(std::string("web: progress could not be saved to ") + SAVE_FILE);
    }
    WebSaveSync::ForBrowser().CopyNow();
    m_frontEnd->Close();
    engine::Log::Info("Run ended after " + std::to_string(m_loop->Frames()) + " frames");
    engine::Log::Flush();
}

extern "C" {

/// The page pauses the game while a phone is held sideways (1) and resumes it (0).
EMSCRIPTEN_KEEPALIVE void forgeyard_web_pause(int paused)
{
    if (WebGame* game = WebGame::Running()) {
        game->Pause(paused != 0);
    }
}

/// The page stops the game for good: `write` 1 writes and copies the save first (a takeover
/// asked for, an update), 0 writes nothing more (the save was taken by force).
EMSCRIPTEN_KEEPALIVE void forgeyard_web_stop(int write)
{
    if (WebGame* game = WebGame::Running()) {
        game->Stop(write != 0);
    }
}
}
