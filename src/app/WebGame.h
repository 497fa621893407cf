#pragma once
// The game in a browser. There is no command line: the game runs in real time on the page's
// canvas, with the none ad back end and no analytics file, and saves to SAVE_FILE. The page
// mounts its lasting storage (IndexedDB) on SAVE_FOLDER before the program starts; without it
// the folder is made in memory and the progress lasts as long as the page. The assets are
// packed beside the program and found under ASSET_FOLDER.
//
// Start() opens the save and the canvas and hands the frame loop to the browser, which calls
// back on each animation frame; a call back runs one frame of the game loop when the frame cap
// lets it, and none otherwise (no sleeping, no busy waiting). After a frame that committed a
// change to the save, the page's Module.onSaveCommitted() (if it has one) is called, for it to
// copy the file to lasting storage.

#include "app/FrontEnd.h"
#include "app/GameLoop.h"
#include "app/GameSession.h"
#include "engine/SqlitePreferenceStore.h"

#include <memory>
#include <optional>

namespace engine {
class SqlitePreferenceStore;
}

class WebGame {
public:
    static constexpr const char* SAVE_FOLDER = "/save";
    static constexpr const char* SAVE_FILE = "/save/forgeyard.db";
    static constexpr const char* ASSET_FOLDER = "/assets";

    /// Returns only when the game cannot start: 2 the save cannot be opened, 1 no canvas.
    /// Otherwise the browser runs the game from then on.
    static int Start();

private:
    WebGame() = default;
    int Open();
    static void Frame(void* game);
    void Finish();
    /// Calls the page's Module.onSaveCommitted() when the store committed since the last call.
    void ReportCommits();

    std::unique_ptr<FrontEnd> m_frontEnd;
    std::unique_ptr<GameSession> m_session;
    /// The session's save store (owned by the engine).
    engine::SqlitePreferenceStore* m_store = nullptr;
    std::optional<GameLoop> m_loop;
    /// The session's store (the engine owns it as long as the session lives).
    engine::SqlitePreferenceStore* m_store = nullptr;
    long long m_reportedCommits = 0;
};
