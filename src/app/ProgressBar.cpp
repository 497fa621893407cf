/*
 * Builds the progress text from three durations in seconds, without keeping any state between
 * calls.
 */
#include "app/ProgressBar.h"

#include "app/RunStatus.h"
#include "app/RunSummary.h"
#include "core/NumberText.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr double HOUR = 3600.0;
/// Hours done show a second decimal when less than an hour was asked for.
constexpr double FINE_HOURS = 1.0;

} // namespace

std::string ProgressBar::Line(double doneSeconds, double plannedSeconds, double wallSeconds)
{
    // A plan of 0 counts as complete, which avoids dividing by zero, and running past the plan
    // stays at 100%.
    const double share = plannedSeconds > 0.0 ? std::clamp(doneSeconds / plannedSeconds, 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(share * BAR_WIDTH);
    std::string line = fmt::format("[{}{}]  {} of {} game hours  {}%", std::string(static_cast<size_t>(filled), '#'),
                                   std::string(static_cast<size_t>(BAR_WIDTH - filled), '-'),
                                   RunSummary::Fixed(doneSeconds / HOUR, plannedSeconds < FINE_HOURS * HOUR ? 2 : 1),
                                   NumberText::FormatDouble(plannedSeconds / HOUR), static_cast<int>(share * 100.0));
    // The estimate divides by the share, so it is left out at the start. A quarter done after 10 s
    // gives 10 * 0.75 / 0.25 = 30 s left.
    if (share > 0.0 && wallSeconds > 0.0) {
        line += fmt::format("  {} left", RunStatus::Clock(wallSeconds * (1.0 - share) / share));
    }
    return line;
}
