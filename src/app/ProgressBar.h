#pragma once
// The progress line of a simulation on a terminal: a bar, the game hours done of those
// asked for, the share and the wall time left at the pace so far.

#include <string>

class ProgressBar {
public:
    static constexpr int BAR_WIDTH = 30;

    /// "[###############---------------]  1.0 of 2 game hours  50%  0:00:05 left"
    static std::string Line(double doneSeconds, double plannedSeconds, double wallSeconds);
};
