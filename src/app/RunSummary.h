#pragma once
// The line a run ends with on stdout: how long it played and how fast, and where the game
// stands, with the milestones' times for a simulation.

#include <string>

class Milestones;
struct RunStatus;

class RunSummary {
public:
    static constexpr const char* PREFIX = "Summary: ";

    /// `milestones` may be null (runs other than simulate name none).
    static std::string Line(const RunStatus& status, double wallSeconds, const Milestones* milestones);
    /// `value` with `decimals` decimals, "9.8" (independent of the locale).
    static std::string Fixed(double value, int decimals);
};
