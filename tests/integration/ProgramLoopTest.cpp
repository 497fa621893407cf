/*
 * Drives the game loop with a fake window, scripts and an autoplayer, and checks how many frames
 * it runs, how long each step is and what ends it. The window feeds frame times and stop requests
 * in, and a component in the session's scene records the delta of each engine step. A loop takes
 * its limits as frames, seconds and a fixed frame time. The session tests build their own
 * sessions, one at a time, because they all work on the single engine instance.
 */
#include "app/Autoplayer.h"
#include "app/FrontEnd.h"
#include "app/GameLoop.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "core/DebugKeys.h"
#include "core/LocalSave.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/GameObject.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sstream>

namespace {

/// A window that reports scripted frame times, can close itself or raise a signal, and
/// records what the loop asked of it.
class FakeWindow : public FrontEnd {
public:
    std::vector<double> frameTimes;
    // Pumps count from 1, so the default of -1 matches none: the window then neither closes nor
    // raises a signal.
    int closeAtPump = -1;
    int signalAtPump = -1;
    int pumps = 0;
    int draws = 0;
    std::vector<std::filesystem::path> screenshots;

    bool Open(const FrontEndOptions& options) override { return options.fps > 0; }
    bool PumpEvents() override
    {
        ++pumps;
        if (pumps == signalAtPump) {
            std::raise(SIGTERM);
        }
        return pumps != closeAtPump;
    }
    void Draw() override { ++draws; }
    double WaitForNextFrame() override
    {
        // The wait after the n-th draw returns entry n - 1, so a draw must come before the first
        // wait. Once the list is used up, each wait reports 0.
        return draws <= static_cast<int>(frameTimes.size()) ? frameTimes[static_cast<size_t>(draws - 1)] : 0.0;
    }
    bool FrameDue() const override { return true; }
    bool Screenshot(const std::filesystem::path& file) override
    {
        screenshots.push_back(file);
        return true;
    }
    void Close() override {}
};

/// Records the engine's frame time of every frame.
struct DeltaLog : engine::Component {
    std::vector<float> deltas;
    void Update() override { deltas.push_back(engine::Engine::Instance().GetTime().DeltaTime()); }
};

class ProgramLoopTest : public ::testing::Test {
protected:
    ProgramLoopTest()
        : m_session({FORGEYARD_TEST_ASSET_DIR, std::make_unique<engine::MemoryPreferenceStore>(), 7u, true})
    {
        m_deltas = engine::Engine::Instance().GetScene().CreateObject("Deltas")->AddComponent<DeltaLog>();
    }

    // Declared before the session, so it is built first and captures the session's start-up lines,
    // and it goes last.
    engine::LogCapture m_log;
    GameSession m_session;
    DeltaLog* m_deltas = nullptr;
    FakeWindow m_window;
};

} // namespace

TEST_F(ProgramLoopTest, AutoplayRunsUntilSigtermAndRestoresTheHandler)
{
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    m_window.signalAtPump = 6;
    GameLoop loop(m_session, &m_window, nullptr, {std::nullopt, std::nullopt, 0.02f});

    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(loop.Frames(), 6) << "the frame under way when the signal came is finished";
    struct sigaction after {};
    // The loop object still exists here, so it is Run itself that must put the old handler back,
    // not the destructor.
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(ProgramLoopTest, WindowFramesTakeRealTimeCappedUntilTheWindowCloses)
{
    // Each wait sets the length of the next frame. The first frame has no wait behind it and takes
    // 1/60 s, the second takes 0.02, and the third takes 0.5 capped to 0.1. The last 0.0 is never
    // played, because the fourth pump closes the window.
    m_window.frameTimes = {0.02, 0.5, 0.0};
    m_window.closeAtPump = 4;
    GameLoop loop(m_session, &m_window, nullptr, {std::nullopt, std::nullopt, std::nullopt});

    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(loop.Frames(), 3);
    EXPECT_EQ(m_window.draws, 3);
    // The capped 0.1 s frame runs as three equal steps.
    EXPECT_EQ(m_deltas->deltas, (std::vector<float>{1.0f / 60.0f, 0.02f, 0.1f / 3, 0.1f / 3, 0.1f / 3}));
}

TEST_F(ProgramLoopTest, ALongFrameRunsAsEqualStepsAndAScriptWaitCountsTheWholeFrame)
{
    struct Case {
        float dt;
        size_t steps;
    };
    // The counts fit the frame time divided by a longest step of 1/30 s, rounded up: 0.25 s is 7.5
    // such steps, so it runs as 8 of 0.03125 s.
    const Case cases[] = {{1.0f / 60.0f, 1}, {1.0f / 30.0f, 1}, {0.25f, 8}, {0.5f, 15}, {1.0f, 30}};
    for (const Case& c : cases) {
        m_deltas->deltas.clear();
        m_session.Tick(c.dt);
        ASSERT_EQ(m_deltas->deltas.size(), c.steps) << c.dt;
        for (float step : m_deltas->deltas) {
            EXPECT_FLOAT_EQ(step, c.dt / static_cast<float>(c.steps)) << c.dt;
            EXPECT_LE(step, GameSession::MAX_STEP * 1.0001f) << c.dt;
        }
    }
    for (float dt : {0.25f, 1.0f}) {
        Script::ParseResult parsed = Script::Parse("wait 2\n", "s.txt");
        ASSERT_TRUE(parsed.Ok());
        std::ostringstream out;
        ScriptRunner runner(std::move(parsed.script), nullptr, out);
        GameLoop loop(m_session, nullptr, &runner, {std::nullopt, std::nullopt, dt});
        EXPECT_EQ(loop.Run(), 0);
        // The wait counts whole frames, not steps: 2 s takes 8 frames at 0.25 s and 2 frames at 1
        // s.
        EXPECT_EQ(loop.Frames(), static_cast<long long>(2.0f / dt)) << dt;
    }
}

TEST_F(ProgramLoopTest, ScriptScreenshotsGoToTheWindow)
{
    // A screenshot command takes no frame of its own, so the run has 2 + 1 = 3 frames.
    Script::ParseResult parsed = Script::Parse("frames 2\nscreenshot a.png\nframes 1\nscreenshot b.png\n", "s.txt");
    ASSERT_TRUE(parsed.Ok());
    std::ostringstream out;
    ScriptRunner runner(std::move(parsed.script), &m_window, out);
    GameLoop loop(m_session, &m_window, &runner, {std::nullopt, std::nullopt, 0.05f});

    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(loop.Frames(), 3);
    EXPECT_EQ(m_window.screenshots, (std::vector<std::filesystem::path>{"a.png", "b.png"}));
}

TEST(GameSession, BootsLaunchAndSetsTheDebugKeysForItsLifeOnly)
{
    engine::LogCapture log;
    for (bool debugKeys : {true, false}) {
        {
            GameSession session({FORGEYARD_TEST_ASSET_DIR, std::make_unique<engine::MemoryPreferenceStore>(), {}, debugKeys});
            EXPECT_EQ(DebugKeys::Enabled(), debugKeys);
            EXPECT_NE(engine::Engine::Instance().GetScene().FindRoot("Launch"), nullptr);
        }
        EXPECT_FALSE(DebugKeys::Enabled());
        EXPECT_EQ(engine::Engine::Instance().GetScene().FindRoot("Launch"), nullptr) << "torn down";
    }
    EXPECT_EQ(log.Count(" Launch Awake Begin......"), 2);
}

TEST(GameSession, AutoplayActsAtTheGamesPaceWhateverTheFrameTime)
{
    // A long frame's steps each give the autoplayer its turn: its taps and looks take game
    // time, not frames, so a fresh save's sword floor (four taps, each followed by a look)
    // stands as soon at 1 s frames as at 1/30 s, give or take a frame.
    engine::LogCapture log;
    std::map<float, double> builtAt;
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.25f, 0.5f, 1.0f}) {
        GameSession session({FORGEYARD_TEST_ASSET_DIR, std::make_unique<engine::MemoryPreferenceStore>(), 7u, false});
        Autoplayer autoplayer;
        GameLoop loop(session, nullptr, nullptr, {std::nullopt, 20.0, dt});
        loop.SetAutoplayer(&autoplayer);
        // Ends when the floor's level is saved, or at the 20 s limit when Step returns false. A
        // floor that is never built therefore shows up as a time near 20 s and fails the bounds
        // below.
        while (LocalSave::GetInt("Floor_Sword", 0) == 0 && loop.Step()) {
        }
        builtAt[dt] = engine::Engine::Instance().GetTime().GameTime();
    }
    const double atThirty = builtAt[1.0f / 30.0f];
    EXPECT_LT(atThirty, 5.0);
    for (const auto& [dt, time] : builtAt) {
        // The floor can only be noticed at the end of a frame, so one frame of lateness is
        // allowed, plus 0.01 for rounding.
        EXPECT_LE(time, atThirty + dt + 0.01) << "at " << dt << " s frames";
    }
}
