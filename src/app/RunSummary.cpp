/*
 * Builds the closing line of a run from a RunStatus snapshot, the wall time and, when given, the
 * milestones. Line joins the parts and asks Speed for the ratio of game time to wall time; Fixed
 * formats the decimals for both.
 */
#include "app/RunSummary.h"

#include "app/Milestones.h"
#include "app/RunStatus.h"

#include <charconv>
#include <cmath>

namespace {

/// Below this wall time a speed says nothing.
constexpr double MIN_WALL_SECONDS = 1e-3;

std::string Speed(double gameTime, double wallSeconds)
{
    // The negated >= also catches a NaN wall time, not just a tiny, zero or negative one.
    if (!(wallSeconds >= MIN_WALL_SECONDS)) {
        return "";
    }
    const double speed = gameTime / wallSeconds;
    // 7200 game seconds in 12.5 s give " (576x real time)"; a speed of 9.84 keeps one decimal,
    // "9.8x".
    return " (" + (speed >= 10.0 ? std::to_string(std::llround(speed)) : RunSummary::Fixed(speed, 1)) +
           "x real time)";
}

} // namespace

std::string RunSummary::Fixed(double value, int decimals)
{
    // A number too long for 64 characters, such as 1e70 in fixed form, makes to_chars fail and
    // gives "?".
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

std::string RunSummary::Line(const RunStatus& status, double wallSeconds, const Milestones* milestones)
{
    std::string line = std::string(PREFIX) + "game time " + RunStatus::Clock(status.gameTime) + " in " +
                       Fixed(wallSeconds, 1) + " s" + Speed(status.gameTime, wallSeconds) + "; coins " +
                       status.CoinsText() + ", level " + std::to_string(status.level) + ", floors " +
                       status.FloorsText() + "; orders completed " + std::to_string(status.ordersCompleted) +
                       ", weapons sold " + std::to_string(status.weaponsSold) + ", delivered " +
                       std::to_string(status.weaponsDelivered);
    if (milestones != nullptr) {
        line += "; " + milestones->Text();
    }
    return line;
}
