/*
 * Drives the game frame by frame: Run() repeats Step(), which lets the script and the window
 * supply input, ticks the session, shows the result to whichever observers are set and then waits.
 * The wait measures the time that the next tick plays, so a frame's real length takes effect one
 * frame later. Failure, limits and a closed window are checked before the tick, so the Step() that
 * ends the run plays nothing.
 */
#include "app/GameLoop.h"

#include "app/Autoplayer.h"
#include "app/EscapeKey.h"
#include "app/FrontEnd.h"
#include "app/GameSession.h"
#include "app/RunReporter.h"
#include "app/ScriptRunner.h"
#include "app/SimulationTimeline.h"
#include "app/SoakChecker.h"
#include "app/StopSignal.h"
#include "engine/Engine.h"

#include <algorithm>
#include <thread>

namespace {

/// Real frame times are capped so that a stalled window does not jump the game ahead in
/// one step (fast objects would pass through triggers).
constexpr float MAX_REAL_DELTA = 0.1f;
constexpr float DEFAULT_DELTA = 1.0f / 60.0f;
// Game time short of the seconds limit by no more than this counts as reached: with a limit of 10,
// a time of 9.999995 ends the run instead of costing another frame.
constexpr double SECONDS_TOLERANCE = 1e-5;

} // namespace

GameLoop::GameLoop(GameSession& session, FrontEnd* frontEnd, ScriptRunner* script, Settings settings)
    : m_session(session), m_frontEnd(frontEnd), m_script(script), m_settings(settings),
      m_realDelta(DEFAULT_DELTA), m_nextFrame(std::chrono::steady_clock::now())
{
}

int GameLoop::Run()
{
    StopSignal stop;
    while (!StopSignal::Requested() && Step()) {
    }
    return m_failed ? 1 : 0;
}

bool GameLoop::Step()
{
    // Runs ahead of the limit check, so a command that fails here still makes the run return 1
    // even when a limit is reached at the same moment.
    bool scriptRunning = m_script != nullptr && m_script->BeforeFrame();
    if (m_script != nullptr && m_script->Failed()) {
        m_failed = true;
        return false;
    }
    // The frame and second limits end the run even in the middle of a script; without
    // them the end of the script ends it.
    if (LimitsReached() || (m_script != nullptr && !scriptRunning && !HasLimits())) {
        return false;
    }
    if (m_frontEnd != nullptr && !m_frontEnd->PumpEvents()) {
        return false;
    }
    float delta = NextDelta();
    EscapeKey::BeforeTick();
    const double before = engine::Engine::Instance().GetTime().GameTime();
    m_session.Tick(delta, m_autoplayer);
    ++m_frames;
    // The game time of the whole frame, all of its steps.
    const auto gameDelta = static_cast<float>(engine::Engine::Instance().GetTime().GameTime() - before);
    if (m_script != nullptr) {
        m_script->AfterFrame(gameDelta);
    }
    if (m_timeline != nullptr) {
        m_timeline->AfterFrame(engine::Engine::Instance().GetTime().GameTime());
    }
    if (m_soak != nullptr) {
        m_soak->AfterFrame(engine::Engine::Instance().GetTime().GameTime());
    }
    if (m_reporter != nullptr) {
        m_reporter->AfterFrame(engine::Engine::Instance().GetTime().GameTime());
    }
    if (m_frontEnd != nullptr) {
        m_frontEnd->Draw();
        m_realDelta = std::clamp(static_cast<float>(m_frontEnd->WaitForNextFrame()), 0.0f, MAX_REAL_DELTA);
    } else if (IsOpenEndedHeadless()) {
        PaceToRealTime(delta);
    }
    return true;
}

bool GameLoop::IsOpenEndedHeadless() const
{
    return m_frontEnd == nullptr && m_script == nullptr && !HasLimits();
}

void GameLoop::PaceToRealTime(float delta)
{
    auto now = std::chrono::steady_clock::now();
    // The deadline moves on from the previous deadline, not from now, so a sleep that ran long is
    // made up by a shorter one next time.
    m_nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(delta));
    // A loop that has fallen behind drops the lost time; otherwise it would run frames without
    // sleeping until it caught up.
    if (m_nextFrame < now) {
        m_nextFrame = now;
    }
    std::this_thread::sleep_until(m_nextFrame);
}

bool GameLoop::HasLimits() const { return m_settings.frames || m_settings.seconds; }

bool GameLoop::LimitsReached() const
{
    bool framesDone = m_settings.frames && m_frames >= *m_settings.frames;
    bool secondsDone = m_settings.seconds &&
                       engine::Engine::Instance().GetTime().GameTime() >= *m_settings.seconds - SECONDS_TOLERANCE;
    return framesDone || secondsDone;
}

// Without a front end nothing updates m_realDelta, so a headless run with no fixed delta ticks at
// 1/60 s.
float GameLoop::NextDelta() { return m_settings.fixedDelta.value_or(m_realDelta); }
