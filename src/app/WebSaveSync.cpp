#include "app/WebSaveSync.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <string>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

WebSaveSync::WebSaveSync(Start start) : m_start(std::move(start)) {}

void WebSaveSync::AfterFrame(long long commits)
{
    if (commits == m_seenCommits) {
        return;
    }
    m_seenCommits = commits;
    Request();
}

void WebSaveSync::Flush() { Request(); }

void WebSaveSync::CopyNow()
{
    if (m_stopped) {
        return;
    }
    m_pending = false;
    Begin();
}

void WebSaveSync::Finished(bool ok)
{
    if (m_running == 0) {
        engine::Log::Warning("A save copy ended that was not running: ignored");
        return;
    }
    --m_running;
    if (!ok) {
        ++m_failures;
        engine::Log::Warning("The save could not be copied to the browser's storage (copy " + std::to_string(m_started) +
                             "); the next change tries again");
    }
    if (m_pending && m_running == 0) {
        m_pending = false;
        Begin();
    }
}

void WebSaveSync::Stop() { m_stopped = true; }

void WebSaveSync::Abandon()
{
    m_stopped = true;
    m_pending = false;
}

void WebSaveSync::Request()
{
    if (m_stopped) {
        return;
    }
    if (m_running > 0) {
        m_pending = true;
        return;
    }
    Begin();
}

void WebSaveSync::Begin()
{
    ++m_running;
    ++m_started;
    if (m_start) {
        m_start();
    }
}

#if defined(__EMSCRIPTEN__)

namespace {

WebSaveSync* g_browserSync = nullptr;

void StartBrowserCopy()
{
    // The page read the save folder in before the program started (web/save.js).
    EM_ASM({
        Module["forgeyardSave"].copyOut(function(ok) { Module["_forgeyard_save_synced"](ok ? 1 : 0); });
    });
}

} // namespace

WebSaveSync& WebSaveSync::ForBrowser()
{
    static WebSaveSync sync(StartBrowserCopy);
    g_browserSync = &sync;
    return sync;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void forgeyard_save_synced(int ok)
{
    if (g_browserSync != nullptr) {
        g_browserSync->Finished(ok != 0);
    }
}

/// 1 while a copy runs or waits (what the browser test waits out before a reload), else 0.
EMSCRIPTEN_KEEPALIVE int forgeyard_save_copy_busy()
{
    return g_browserSync != nullptr && (g_browserSync->Running() || g_browserSync->Pending()) ? 1 : 0;
}

/// Called by the page on `visibilitychange` to hidden and on `pagehide`.
EMSCRIPTEN_KEEPALIVE void forgeyard_save_flush()
{
    // The page may not come back: what waits for its game second is saved before the copy.
    engine::Engine::Instance().Preferences().WriteUnsaved();
    if (g_browserSync != nullptr) {
        g_browserSync->CopyNow();
    }
}
}

#endif
