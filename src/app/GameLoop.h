#pragma once
// The frame loop of a run, with or without a window.
//
// Per frame: the script (if any) runs its instant commands and sets up the frame's input;
// the front end (if any) pumps window events; the engine ticks; the front end draws and
// waits for the next frame. The run ends when SIGINT/SIGTERM arrives, the window closes,
// a script command fails, the frame/second limits (if any) are reached, even in the middle
// of a script, or, without limits, when the script is over. Without a script and without
// limits it runs until stopped; headless, such an open-ended run (autoplay) is held to real
// time so it does not spin a core.

#include <chrono>
#include <optional>

class Autoplayer;
class FrontEnd;
class SimulationTimeline;
class SoakChecker;
class GameSession;
class RunReporter;
class ScriptRunner;

class GameLoop {
public:
    struct Settings {
        std::optional<long long> frames;
        std::optional<double> seconds;
        /// Fixed frame time; without it frames take the real time the front end reports.
        std::optional<float> fixedDelta;
    };

    /// `frontEnd` and `script` may be null; all must outlive the loop.
    GameLoop(GameSession& session, FrontEnd* frontEnd, ScriptRunner* script, Settings settings);

    /// 0 when the run ended normally, 1 when a script command failed.
    int Run();
    /// One frame of Run() (without its stop signal); false once the run is over. Loops that
    /// the browser calls back run this instead of Run().
    bool Step();
    long long Frames() const { return m_frames; }
    /// Lets `autoplayer` (null: none; it must outlive the loop) set up each step's pointer.
    void SetAutoplayer(Autoplayer* autoplayer) { m_autoplayer = autoplayer; }
    /// Lets `timeline` (null: none; it must outlive the loop) look at the game after each frame.
    void SetTimeline(SimulationTimeline* timeline) { m_timeline = timeline; }
    /// Lets `checker` (null: none; it must outlive the loop) check the game after each frame.
    void SetSoakChecker(SoakChecker* checker) { m_soak = checker; }
    /// Lets `reporter` (null: none; it must outlive the loop) watch the game after each frame.
    void SetReporter(RunReporter* reporter) { m_reporter = reporter; }

private:
    bool HasLimits() const;
    bool LimitsReached() const;
    bool IsOpenEndedHeadless() const;
    /// Sleeps until the frame's share of real time has passed.
    void PaceToRealTime(float delta);
    float NextDelta();

    GameSession& m_session;
    FrontEnd* m_frontEnd;
    ScriptRunner* m_script;
    Autoplayer* m_autoplayer = nullptr;
    SimulationTimeline* m_timeline = nullptr;
    SoakChecker* m_soak = nullptr;
    RunReporter* m_reporter = nullptr;
    Settings m_settings;
    long long m_frames = 0;
    bool m_failed = false;
    float m_realDelta;
    std::chrono::steady_clock::time_point m_nextFrame;
};
