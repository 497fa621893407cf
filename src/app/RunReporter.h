#pragma once
// Watches a run for the console. After every frame it counts what the game did (PlayTally);
// once a game minute it looks at the game, notes a simulation's milestones and, when asked,
// shows the status line on stderr (with a simulation's progress bar under it on a terminal).
// Finish() takes the status off the terminal and gives the summary line.

#include "app/ConsoleStatus.h"
#include "app/Milestones.h"
#include "app/PlayTally.h"

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

class RunReporter {
public:
    struct Settings {
        /// Show the status line once a game minute (headless runs without --quiet).
        bool status = false;
        /// stderr is a terminal of this many columns.
        bool terminal = false;
        int width = 80;
        /// A simulation's game seconds: its milestones are noted and, on a terminal, its
        /// progress bar shown.
        std::optional<double> plannedSeconds;
    };

    /// `err` must outlive the reporter; the wall clock starts now.
    RunReporter(std::ostream& err, Settings settings);

    void AfterFrame(double gameTime);
    /// Ends the console status; the summary line of the run at `gameTime`.
    std::string Finish(double gameTime);

private:
    double WallSeconds() const;
    void ShowStatus(const RunStatus& status);

    Settings m_settings;
    PlayTally m_tally;
    Milestones m_milestones;
    std::optional<ConsoleStatus> m_console;
    std::chrono::steady_clock::time_point m_start;
    long long m_nextMinute = 1;
};
