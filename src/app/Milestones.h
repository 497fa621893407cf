#pragma once
// When a run first reached the economy's milestones: a second floor built, a floor at
// level 20 and the fifth floor built. The run looks once a game minute, as its timeline
// rows do, so the times agree with scripts/balance.sh.

#include <optional>
#include <string>

struct RunStatus;

class Milestones {
public:
    static constexpr int LEVEL_MARK = 20;

    /// Marks what `status` has reached at its game time, if not reached before.
    void Look(const RunStatus& status);
    /// "second floor at 0:05:00, a floor at level 20 at 1:02:00, fifth floor not reached"
    std::string Text() const;

    std::optional<double> secondFloor;
    std::optional<double> floorAtLevelMark;
    std::optional<double> fifthFloor;
};
