/*
 * Keeps the game time of the first look at which each milestone held and puts the three into one
 * line of text. A time once set stays, even if a later status falls below the mark.
 */
#include "app/Milestones.h"

#include "app/RunStatus.h"

namespace {

void Mark(std::optional<double>& milestone, bool reached, double gameTime)
{
    if (reached && !milestone) {
        milestone = gameTime;
    }
}

std::string When(const char* name, const std::optional<double>& milestone)
{
    return std::string(name) + (milestone ? " at " + RunStatus::Clock(*milestone) : " not reached");
}

} // namespace

void Milestones::Look(const RunStatus& status)
{
    // The marks are independent: one look can set several, all with the same time.
    Mark(secondFloor, status.FloorsBuilt() >= 2, status.gameTime);
    Mark(floorAtLevelMark, status.HighestFloorLevel() >= LEVEL_MARK, status.gameTime);
    Mark(fifthFloor, status.AllFloorsBuilt(), status.gameTime);
}

std::string Milestones::Text() const
{
    return When("second floor", secondFloor) + ", " +
           When(("a floor at level " + std::to_string(LEVEL_MARK)).c_str(), floorAtLevelMark) + ", " +
           When("fifth floor", fifthFloor);
}
