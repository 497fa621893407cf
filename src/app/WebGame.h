#pragma once
// The game in a browser. There is no command line: the game runs in real time on the page's
// canvas, with the none ad back end and no analytics file, and saves to SAVE_FILE. The page
// reads SAVE_FOLDER's lasting copy (IndexedDB) into memory before the program starts
// (web/save.js); without IndexedDB the progress lasts as long as the page. The assets are
// packed beside the program and found under ASSET_FOLDER.
//
// Start() opens the save and the canvas and hands the frame loop to the browser, which calls
// back on each animation frame; a call back runs one frame of the game loop when the frame cap
// lets it, and none otherwise (no sleeping, no busy waiting). After a frame that committed a
// change to the save, WebSaveSync copies the save folder to IndexedDB; the game's own end
// starts its last copy at once.
//
// The page can pause the game (a phone held sideways) and stop it for good: when another tab
// takes the game over or the page reloads into a new build, with the save written and copied
// first; when another tab took the save by force, without writing anything more. Each frame
// hands the game's news to the page's live region (WebAnnouncer); a merge, an order paid and
// a floor built vibrate the device where it can (TouchFeedback).

#include "app/FrontEnd.h"
#include "app/GameLoop.h"
#include "app/GameSession.h"
#include "app/WebAnnouncer.h"
#include "engine/SqlitePreferenceStore.h"
#include "game/TouchFeedback.h"
#include "game/Vibrator.h"

#include <memory>
#include <optional>

class WebGame {
public:
    static constexpr const char* SAVE_FOLDER = "/save";
    static constexpr const char* SAVE_FILE = "/save/forgeyard.db";
    static constexpr const char* ASSET_FOLDER = "/assets";

    /// Returns only when the game cannot start: 2 the save cannot be opened, 1 no canvas.
    /// Otherwise the browser runs the game from then on.
    static int Start();

    /// The game running on the page, or nullptr before Start() and after it stopped.
    static WebGame* Running();

    void Pause(bool paused);
    /// Ends the frame loop; with `write`, the progress is written and copied first.
    void Stop(bool write);

private:
    WebGame() = default;
    int Open();
    static void Frame(void* game);
    void Finish();
    /// Asks for a copy of the save to IndexedDB when the store committed since the last call
    /// (WebSaveSync).
    void ReportCommits();

    std::unique_ptr<FrontEnd> m_frontEnd;
    std::unique_ptr<GameSession> m_session;
    std::optional<GameLoop> m_loop;
    std::unique_ptr<WebAnnouncer> m_announcer;
    std::unique_ptr<Vibrator> m_vibrator;
    /// Declared after the vibrator it pulses, so it goes first.
    std::unique_ptr<TouchFeedback> m_feedback;
    /// The session's store (the engine owns it as long as the session lives).
    engine::SqlitePreferenceStore* m_store = nullptr;
};
