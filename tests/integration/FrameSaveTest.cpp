/*
 * Runs a whole game session on a SQLite save in a temporary folder and checks when changes reach
 * the file. A component writes preferences during its frame, the test ticks the session, and a
 * second read-only connection then reads the file, so a value counts as saved once it is
 * committed. The cases cover a commit inside the frame, a signal raised in mid-frame, and coin
 * income that is held back for a while. Each case runs at two frame times.
 */
#include "app/GameLoop.h"
#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

/// Counts its frames into the save: several writes a frame, one of them unchanged; can
/// raise SIGTERM in a given frame.
struct FrameCounter : engine::Component {
    int frames = 0;
    // Frames count from 1, so -1 matches none and no signal is raised unless a test sets this.
    int signalAtFrame = -1;
    void Update() override
    {
        ++frames;
        engine::PreferenceStore& store = engine::Engine::Instance().Preferences();
        store.Set("TestFrames", frames);
        // Integer halving gives a value that changes every second frame: frames 2 and 3 both store
        // 1.
        store.Set("TestHalfFrames", frames / 2);
        store.Set("TestSteady", 7);
        if (frames == signalAtFrame) {
            // Raised inside Update, so the signal arrives while the frame is still under way and
            // its writes are already set.
            std::raise(SIGTERM);
        }
    }
};

/// The int under `key` as another program reads the file now; -1 when absent.
int IntOnDisk(const std::filesystem::path& file, const char* key)
{
    sqlite3* db = nullptr;
    int value = -1;
    // A connection of its own sees committed data, not what the game's connection still holds in
    // an open transaction.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &query, nullptr);
        // SQLITE_STATIC makes SQLite keep the pointer without a copy; key outlives the statement,
        // which is finalized below.
        sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(query) == SQLITE_ROW) {
            value = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
    }
    // Closed on the failed path too, since a failed open can still hand back a handle that must be
    // released.
    sqlite3_close(db);
    return value;
}

/// Earns a coin a frame, as the floors' sales do: idle income.
struct CoinEarner : engine::Component {
    int coins = 0;
    // The increment comes first, so after a tick the text set equals the coins member.
    void Update() override { engine::Engine::Instance().Preferences().Set("Coin", std::to_string(++coins)); }
};

/// The coin text as another program reads the file now; empty when absent.
std::string CoinsOnDisk(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coin'", -1, &query, nullptr);
        if (sqlite3_step(query) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into value first.
            value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

// The parameter is the frame time in seconds, passed to each Tick or to the loop.
class FrameSaveTest : public ::testing::TestWithParam<float> {
protected:
    FrameSaveTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "forgeyard-frames-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and pattern holds the real folder name afterwards.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        auto opened = engine::SqlitePreferenceStore::Open(File());
        EXPECT_NE(opened.store, nullptr) << opened.error;
        // Taken before the unique_ptr is moved into the session's settings; it does not own the
        // store and is used while the session lives.
        m_store = opened.store.get();
        m_session = std::make_unique<GameSession>(
            GameSession::Settings{FORGEYARD_TEST_ASSET_DIR, std::move(opened.store), 7u, false});
        m_counter = engine::Engine::Instance().GetScene().CreateObject("Counter")->AddComponent<FrameCounter>();
    }
    ~FrameSaveTest() override
    {
        // The session goes first, so the game is finished with the save before its folder is
        // deleted.
        m_session.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path File() const { return m_folder / "save.db"; }

    engine::LogCapture m_log;
    std::filesystem::path m_folder;
    engine::SqlitePreferenceStore* m_store = nullptr;
    std::unique_ptr<GameSession> m_session;
    FrameCounter* m_counter = nullptr;
};

} // namespace

TEST_P(FrameSaveTest, EveryFrameEndsWithItsChangesOnDiskInOneCommitAtMost)
{
    // Commits made during construction are left out; the bound below is cumulative, so by frame 3
    // at most three commits may have been added.
    const long long before = m_store->Commits();
    for (int frame = 1; frame <= 6; ++frame) {
        m_session->Tick(GetParam());
        ASSERT_EQ(IntOnDisk(File(), "TestFrames"), frame) << "a crash now would lose nothing";
        EXPECT_EQ(IntOnDisk(File(), "TestHalfFrames"), frame / 2);
        EXPECT_LE(m_store->Commits() - before, frame) << "frame " << frame;
    }
}

TEST_P(FrameSaveTest, ASignalEndsTheRunWithTheFrameUnderWaySaved)
{
    m_counter->signalAtFrame = 4;
    GameLoop loop(*m_session, nullptr, nullptr, {1000, std::nullopt, GetParam()});
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(loop.Frames(), 4);
    EXPECT_EQ(IntOnDisk(File(), "TestFrames"), 4) << "saved without any call after the loop";
    EXPECT_TRUE(m_session->WriteUnsaved());
}

TEST_P(FrameSaveTest, IdleIncomeWaitsAGameSecondAndIsSavedAtOnceWhenTheWindowLosesThePlayer)
{
    // The counter's values change in every frame and would cause commits of their own, hiding how
    // long coins alone wait.
    m_counter->gameObject().SetActive(false);
    const float dt = GetParam();
    m_session->Tick(dt);  // the start-up, which writes what it loads
    auto* earner = engine::Engine::Instance().GetScene().CreateObject("Earner")->AddComponent<CoinEarner>();
    const long long before = m_store->Commits();
    float elapsed = 0.0f;
    // Stops one tick short of the limit, with 0.01 s to spare for rounding: for a wait of 1 s at
    // 1/30 s a frame, 29 ticks run and elapsed is about 0.967.
    while (elapsed + dt < static_cast<float>(GameSession::IDLE_SAVE_SECONDS) - 0.01f) {
        m_session->Tick(dt);
        elapsed += dt;
    }
    EXPECT_EQ(m_store->Commits(), before) << "nothing but idle income for " << elapsed << " s";
    // The 2 s bound ends the loop when no commit comes, and the check on elapsed then fails.
    while (m_store->Commits() == before && elapsed < 2.0f) {
        m_session->Tick(dt);
        elapsed += dt;
    }
    EXPECT_NEAR(elapsed, static_cast<float>(GameSession::IDLE_SAVE_SECONDS), dt + 0.01f) << "a game second after the first coin";
    EXPECT_EQ(CoinsOnDisk(File()), std::to_string(earner->coins));
    m_session->Tick(dt);
    EXPECT_EQ(m_store->Commits(), before + 1) << "the next coin waits again";

    engine::Engine::Instance().GetScreen().SetFocused(false);
    // The coin left waiting by the tick before and the one earned in this tick must both be on
    // disk.
    m_session->Tick(dt);
    EXPECT_EQ(CoinsOnDisk(File()), std::to_string(earner->coins)) << "saved as the window lost the player";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FrameSaveTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));
