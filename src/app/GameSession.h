#pragma once
// One run of the game inside the engine: boot, ticks, shutdown.
//
// The constructor starts from a fresh game (GameReset::ResetAll), installs the assets root,
// the preference store (gathering each frame's changes into one write when the frame
// ends), the random seed and the debug-key switch, then creates the scene
// object "AdsManager" carrying the ads manager and the scene object "Launch" carrying the
// start-up component (their Awake runs at once; their Start, for Launch the whole
// start-up, runs in the first Tick, the ads manager's first; after SpreadStartUp(), the
// start-up runs a step a Tick). The destructor tears every singleton and the
// engine down through GameReset::ResetAll(), which also closes the preference store.

#include "engine/PreferenceStore.h"
#include "services/AdTypes.h"
#include "services/EventSink.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class AdsManager;
class Autoplayer;
class Launch;

class GameSession {
public:
    struct Settings {
        std::filesystem::path assets;
        /// The store the game saves to; must not be null.
        std::unique_ptr<engine::PreferenceStore> store;
        std::optional<uint32_t> seed;
        bool debugKeys = false;
    };

    explicit GameSession(Settings settings);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Game seconds that what the factory earns by itself may wait to be saved.
    static constexpr double IDLE_SAVE_SECONDS = 1.0;
    /// Longest step the game is ticked with: one frame's events (an arrival, a hand-over,
    /// a sale) follow each other within it as they do at a normal frame rate.
    static constexpr float MAX_STEP = 1.0f / 30.0f;

    /// One frame of `deltaTime` seconds; a longer frame than MAX_STEP runs as equal steps
    /// of at most MAX_STEP (the frame's input goes to the first), except while a spread
    /// start-up runs (one step, whatever its length). `player` (null: none) acts around
    /// every step, so that it plays at the game's pace whatever the frame time. A screen
    /// that lost the player (focus, minimised) saves what waited.
    void Tick(float deltaTime, Autoplayer* player = nullptr);
    /// At the end of the run: pays what completed orders still owe, stores the last-run
    /// time, adds away coins still waiting, and writes the changes the store could not
    /// write during the run; false when progress remains unsaved.
    bool WriteUnsaved();

    /// Before the first Tick: the ad back end (unset: the settings asset decides) and
    /// where analytics events go (null: nowhere).
    void SetServices(std::optional<AdBackend> ads, std::unique_ptr<EventSink> events);

    /// Before the first Tick: the start-up runs one step a tick instead of all in the first
    /// (the browser, whose page must not stall for the whole start-up).
    void SpreadStartUp();
    /// Whether the start-up has run to its end.
    bool StartedUp() const;

private:
    AdsManager* m_ads = nullptr;
    Launch* m_launch = nullptr;
    bool m_spread = false;
    bool m_focused = true;
};
