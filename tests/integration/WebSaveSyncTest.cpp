/*
 * Tests when WebSaveSync starts a copy of the save and whether the copies end up holding the last
 * frame. A table of step sequences checks the rules against a callback that merely counts. The
 * later tests run a real game on an SQLite save, with a callback that reads the save's folder into
 * a queue; the fixture lands those copies some frames later and reports each end back to the sync.
 */
#include "app/GameSession.h"
#include "app/WebSaveSync.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SqlitePreferenceStore.h"
#include "ProgramTestFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

/// What a driver of WebSaveSync does, step by step, and what it should see after it.
enum class Step { Frame, Flush, CopyNow, Done, Fail, Stop, Abandon };

struct SyncCase {
    // Becomes the ending of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    /// For Frame: the store's commit count after that frame.
    std::vector<std::pair<Step, long long>> steps;
    // Copies started over the whole sequence, including any still running at its end.
    long long copiesStarted;
    bool runningAtEnd;
    // Whether a copy has been asked for but still waits for a running one to end.
    bool pendingAtEnd;
    long long failures;
    /// Failed copies and ends of copies that were not running.
    long long warnings;
};

class WebSaveSyncTable : public ::testing::TestWithParam<SyncCase> {};

TEST_P(WebSaveSyncTable, OneCopyAtATimeAndNoneWithoutACommit)
{
    engine::LogCapture log;
    long long starts = 0;
    WebSaveSync sync([&starts] { ++starts; });
    // The number matters only to Frame; the other steps carry an unused 0.
    for (const auto& [step, commits] : GetParam().steps) {
        const bool runningBefore = sync.Running();
        const long long startsBefore = starts;
        switch (step) {
        case Step::Frame: sync.AfterFrame(commits); break;
        case Step::Flush: sync.Flush(); break;
        case Step::CopyNow: sync.CopyNow(); break;
        case Step::Done: sync.Finished(true); break;
        case Step::Fail: sync.Finished(false); break;
        case Step::Stop: sync.Stop(); break;
        case Step::Abandon: sync.Abandon(); break;
        }
        // Only a frame or a flush must hold back while a copy runs. CopyNow may start one beside
        // it, and the end of a copy may start the pending one.
        if (runningBefore && (step == Step::Frame || step == Step::Flush)) {
            EXPECT_EQ(starts, startsBefore) << "a copy started while another ran";
        }
    }
    EXPECT_EQ(starts, GetParam().copiesStarted);
    // The sync's own count must match the calls the callback really received.
    EXPECT_EQ(sync.CopiesStarted(), GetParam().copiesStarted);
    EXPECT_EQ(sync.Running(), GetParam().runningAtEnd);
    EXPECT_EQ(sync.Pending(), GetParam().pendingAtEnd);
    EXPECT_EQ(sync.Failures(), GetParam().failures);
    EXPECT_EQ(static_cast<long long>(log.Texts(engine::LogLevel::Warning).size()), GetParam().warnings);
}

// Example: in CommitsDuringACopyMakeOneCopyAfterIt, commit 1 starts a copy, commits 2 and 3 and
// the flush merge into one pending request, and Done starts that: 2 started, one running, none
// pending. In ThePendingCopyStartsOnceBothHaveEnded, CopyNow adds a second copy beside the first
// and commit 2 waits; Done leaves one running, and Fail ends that one and starts the third, with
// one failure and one warning.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WebSaveSyncTable,
    ::testing::Values(
        SyncCase{"FramesWithoutACommitCopyNothing", {{Step::Frame, 0}, {Step::Frame, 0}}, 0, false, false, 0, 0},
        SyncCase{"ACommitStartsACopy", {{Step::Frame, 0}, {Step::Frame, 1}, {Step::Frame, 1}}, 1, true, false, 0, 0},
        SyncCase{"CommitsDuringACopyMakeOneCopyAfterIt",
                 {{Step::Frame, 1}, {Step::Frame, 2}, {Step::Frame, 3}, {Step::Flush, 0}, {Step::Done, 0}},
                 2, true, false, 0, 0},
        SyncCase{"AFinishedCopyWithNothingNewStartsNoOther",
                 {{Step::Frame, 1}, {Step::Done, 0}, {Step::Frame, 1}}, 1, false, false, 0, 0},
        SyncCase{"FlushWhileIdleCopiesAtOnce", {{Step::Flush, 0}}, 1, true, false, 0, 0},
        SyncCase{"FlushDuringACopyWaitsForIt", {{Step::Frame, 4}, {Step::Flush, 0}}, 1, true, true, 0, 0},
        SyncCase{"AFailedCopyIsLoggedAndThePendingOneStillRuns",
                 {{Step::Frame, 1}, {Step::Frame, 2}, {Step::Fail, 0}}, 2, true, false, 1, 1},
        SyncCase{"AfterAFailureTheNextCommitTriesAgain",
                 {{Step::Frame, 1}, {Step::Fail, 0}, {Step::Frame, 1}, {Step::Frame, 2}}, 2, true, false, 1, 1},
        SyncCase{"AnEndWithoutARunningCopyIsIgnored", {{Step::Done, 0}, {Step::Frame, 1}}, 1, true, false, 0, 1},
        SyncCase{"AStopStillRunsTheCopyAskedForBeforeIt",
                 {{Step::Frame, 1}, {Step::Flush, 0}, {Step::Stop, 0}, {Step::Done, 0}}, 2, true, false, 0, 0},
        SyncCase{"AfterAStopNoCommitOrFlushCopies",
                 {{Step::Frame, 1}, {Step::Stop, 0}, {Step::Frame, 2}, {Step::Flush, 0}, {Step::Done, 0},
                  {Step::Frame, 3}, {Step::Flush, 0}},
                 1, false, false, 0, 0},
        SyncCase{"AnAbandonedSaveDropsTheCopyAskedFor",
                 {{Step::Frame, 1}, {Step::Frame, 2}, {Step::Abandon, 0}, {Step::Done, 0}, {Step::Flush, 0}},
                 1, false, false, 0, 0},
        SyncCase{"TheLastCopyStartsBesideARunningOneAndTakesThePendingOnesPlace",
                 {{Step::Frame, 1}, {Step::Frame, 2}, {Step::CopyNow, 0}, {Step::Done, 0}, {Step::Done, 0}},
                 2, false, false, 0, 0},
        SyncCase{"ACommitWhileTwoCopiesRunWaitsForBoth",
                 {{Step::Frame, 1}, {Step::CopyNow, 0}, {Step::Frame, 2}, {Step::Done, 0}, {Step::Frame, 2}},
                 2, true, true, 0, 0},
        SyncCase{"ThePendingCopyStartsOnceBothHaveEnded",
                 {{Step::Frame, 1}, {Step::CopyNow, 0}, {Step::Frame, 2}, {Step::Done, 0}, {Step::Fail, 0}},
                 3, true, false, 1, 1},
        SyncCase{"NoLastCopyAfterAStopOrAnAbandon",
                 {{Step::Frame, 1}, {Step::Stop, 0}, {Step::CopyNow, 0}, {Step::Abandon, 0}, {Step::CopyNow, 0}},
                 1, true, false, 0, 0}),
    [](const ::testing::TestParamInfo<SyncCase>& sequence) { return std::string(sequence.param.name); });

// The callback reports the end before it returns, so the sync must count the copy as running
// before it calls out; marking it afterwards would leave Running() true with nothing left to end
// it.
TEST(WebSaveSyncTest, ACopyThatEndsAtOnceLetsTheNextRequestStartAnother)
{
    // The callback needs the sync's address, so this is set after construction and before the
    // first request.
    WebSaveSync* self = nullptr;
    int starts = 0;
    WebSaveSync sync([&] {
        ++starts;
        self->Finished(true);
    });
    self = &sync;
    sync.AfterFrame(1);
    sync.AfterFrame(2);
    sync.Flush();
    // One copy each for commit 1, commit 2 and the flush, which copies although nothing new was
    // committed.
    EXPECT_EQ(starts, 3);
    EXPECT_FALSE(sync.Running());
    EXPECT_FALSE(sync.Pending());
}

/// Writes a value of its own each frame, so every frame has a commit to copy.
struct FrameWriter : engine::Component {
    int frames = 0;
    // Counts before it stores, so the first frame writes 1 and the stored value equals the number
    // of frames played.
    void Update() override { engine::Engine::Instance().Preferences().Set("TestFrames", ++frames); }
};

/// A game on a real save whose lasting copy is made the way the browser makes it: every
/// file of the save's folder is read when a copy starts, and the copies land in the order
/// they started, the oldest some frames after it started.
class WebSaveCopyTest : public ::testing::TestWithParam<float> {
protected:
    // Frames from the moment a copy becomes the oldest until it lands.
    static constexpr int COPY_FRAMES = 3;
    using Files = std::vector<std::pair<std::string, std::string>>;

    WebSaveCopyTest()
    {
        std::filesystem::create_directories(Live());
        auto opened = engine::SqlitePreferenceStore::Open(Live() / "forgeyard.db");
        EXPECT_NE(opened.store, nullptr) << opened.error;
        // Taken before the store moves into the session, which owns it from then on; the pointer
        // is good only while the session lives.
        m_store = opened.store.get();
        m_session = std::make_unique<GameSession>(
            GameSession::Settings{FORGEYARD_TEST_ASSET_DIR, std::move(opened.store), 7u, false});
        engine::Engine::Instance().GetScene().CreateObject("Writer")->AddComponent<FrameWriter>();
    }
    ~WebSaveCopyTest() override { m_session.reset(); }

    std::filesystem::path Live() const { return std::filesystem::path(m_folder.File("live")); }
    std::filesystem::path Lasting() const { return std::filesystem::path(m_folder.File("lasting")); }

    /// One frame of the page: the game's frame, the oldest copy advancing, the sync.
    void Frame()
    {
        // The game ticks first, so AfterFrame() below sees this frame's commit. A copy started in
        // frame 1 lands in frame 4, after the countdown has gone 2, 1, 0.
        m_session->Tick(GetParam());
        if (m_sync.Running() && --m_framesLeft == 0) {
            Land();
        }
        m_sync.AfterFrame(m_store->Commits());
    }
    /// The oldest copy lands and the page hears of it.
    void Land()
    {
        WriteOldest();
        m_framesLeft = COPY_FRAMES;
        // Comes after the landed copy has left the queue. It may start the pending copy at once,
        // which then reads the folder as it stands now.
        m_sync.Finished(true);
    }
    /// The oldest copy lands; a page that went away hears nothing.
    void WriteOldest()
    {
        ASSERT_FALSE(m_copies.empty());
        // Clears the older copy first, so that no file the new one lacks, such as a journal, stays
        // beside the database.
        std::filesystem::remove_all(Lasting());
        std::filesystem::create_directories(Lasting());
        for (const auto& [name, bytes] : m_copies.front()) {
            m_folder.Write("lasting/" + name, bytes);
        }
        m_copies.pop_front();
    }
    std::optional<engine::PreferenceValue> LastingFrames()
    {
        // Ends the game for good and leaves m_store dangling, so no Frame() may follow this call.
        m_session.reset();
        auto lasting = engine::SqlitePreferenceStore::Open(Lasting() / "forgeyard.db");
        EXPECT_NE(lasting.store, nullptr) << lasting.error;
        return lasting.store ? lasting.store->Get("TestFrames") : std::nullopt;
    }

    ProgramTestFolder m_folder;
    engine::LogCapture m_log;
    engine::SqlitePreferenceStore* m_store = nullptr;
    std::unique_ptr<GameSession> m_session;
    // Copies started but not yet landed, oldest first, each holding names and bytes as read at its
    // start.
    std::deque<Files> m_copies;
    int m_framesLeft = COPY_FRAMES;
    // Declared last, so everything the callback uses is built before the sync and destroyed after
    // it.
    WebSaveSync m_sync{[this] {
        Files& reading = m_copies.emplace_back();
        for (const auto& entry : std::filesystem::directory_iterator(Live())) {
            reading.emplace_back(entry.path().filename().string(), ProgramTestFolder::Read(entry.path().string()));
        }
    }};
};

TEST_P(WebSaveCopyTest, TheLastCopyHoldsTheLastCommittedFrame)
{
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
    }
    EXPECT_GT(m_sync.CopiesStarted(), 1);
    // A copy takes three frames, so starts fall in frames 1, 4, 7 and so on up to 19: seven copies
    // for twenty commits.
    EXPECT_LT(m_sync.CopiesStarted(), 20) << "copies asked for during a copy were not merged";
    m_sync.Flush();
    // Landing a copy may start the pending one, so the loop ends only when none is running or
    // waiting.
    while (m_sync.Running()) {
        Land();
    }
    EXPECT_EQ(LastingFrames(), engine::PreferenceValue(20));
}

TEST_P(WebSaveCopyTest, APageClosedDuringACopyStillLandsItsLastFrame)
{
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
    }
    ASSERT_TRUE(m_sync.Running());
    ASSERT_TRUE(m_sync.Pending()) << "the last frame's commit waits for the copy under way";
    // Starts beside the running copy and reads the folder with frame 20 in it. As the queue lands
    // in order, this newer copy replaces the older.
    m_sync.CopyNow();
    // The page is gone: the copies it started land in their order, and nothing starts after.
    while (!m_copies.empty()) {
        WriteOldest();
    }
    EXPECT_EQ(LastingFrames(), engine::PreferenceValue(20));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, WebSaveCopyTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f));

} // namespace
