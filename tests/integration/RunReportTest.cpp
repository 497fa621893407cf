// The pieces of a run's console report: the summary line, the milestones, the progress
// bar and the status lines kept in place on a terminal.

#include "app/ConsoleStatus.h"
#include "app/Milestones.h"
#include "app/ProgressBar.h"
#include "app/RunStatus.h"
#include "app/RunSummary.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/// The coins stay below the short form's first unit, so no units table is needed.
RunStatus Status(double gameTime, std::vector<int> floors)
{
    RunStatus status;
    status.gameTime = gameTime;
    // The expected lines show 512, so the fraction must not reach the printed text.
    status.coins = 512.4;
    status.level = 9;
    status.floors = std::move(floors);
    status.ordersCompleted = 40;
    status.weaponsSold = 3;
    status.weaponsDelivered = 210;
    return status;
}

TEST(RunReport, TheSummaryLineNamesTimesSpeedProgressAndAsimulationsMilestones)
{
    // The looks go in by rising game time and a milestone keeps the first time it was met. The
    // second entry of floors turns non-zero at 300 s, giving 0:05:00; a floor reaches 20 at 3720
    // s, giving 1:02:00, and the 21 at 3780 s does not move it. Two floors stay at 0, so the fifth
    // is not reached.
    Milestones reached;
    reached.Look(Status(60.0, {1, 0, 0, 0, 0}));
    reached.Look(Status(300.0, {3, 1, 0, 0, 0}));
    reached.Look(Status(3720.0, {20, 4, 0, 0, 0}));
    reached.Look(Status(3780.0, {21, 5, 1, 0, 0}));
    struct Case {
        double gameTime;
        double wallSeconds;
        const Milestones* milestones;
        const char* line;
    };
    // The speed is game time over wall time: 7200 / 9.84 is about 732x and 12.6 / 2.0 is 6.3x. The
    // clock rounds to whole seconds, so 12.6 s shows as 0:00:13. A wall time of 0 leaves the speed
    // out instead of dividing by it, and a null milestones pointer ends the line after the
    // deliveries.
    const Case cases[] = {
        {7200.0, 9.84, &reached,
         "Summary: game time 2:00:00 in 9.8 s (732x real time); coins 512, level 9, floors Sword 3, Shield 1; "
         "orders completed 40, weapons sold 3, delivered 210; second floor at 0:05:00, a floor at level 20 at "
         "1:02:00, fifth floor not reached"},
        {12.6, 2.0, nullptr,
         "Summary: game time 0:00:13 in 2.0 s (6.3x real time); coins 512, level 9, floors Sword 3, Shield 1; "
         "orders completed 40, weapons sold 3, delivered 210"},
        {0.0, 0.0, nullptr,
         "Summary: game time 0:00:00 in 0.0 s; coins 512, level 9, floors Sword 3, Shield 1; orders completed 40, "
         "weapons sold 3, delivered 210"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunSummary::Line(Status(c.gameTime, {3, 0, 1, 0, 0}), c.wallSeconds, c.milestones), c.line);
    }
    EXPECT_EQ(Milestones().Text(), "second floor not reached, a floor at level 20 not reached, fifth floor not reached");
}

TEST(RunReport, TheFifthFloorIsReachedWhenEveryFloorStands)
{
    Milestones milestones;
    // Four floors standing at once already meet the second floor milestone, so its time is 120 s.
    // The fifth entry is filled at 180 s, and the look at 240 s must not overwrite that.
    milestones.Look(Status(120.0, {1, 1, 1, 1, 0}));
    EXPECT_FALSE(milestones.fifthFloor);
    milestones.Look(Status(180.0, {1, 1, 1, 1, 1}));
    milestones.Look(Status(240.0, {2, 1, 1, 1, 1}));
    EXPECT_EQ(milestones.fifthFloor, 180.0);
    EXPECT_EQ(milestones.secondFloor, 120.0);
}

TEST(RunReport, TheStatusLineListsOnlyTheFloorsBuilt)
{
    EXPECT_EQ(Status(3661.0, {4, 0, 0, 2, 0}).Line(), "1:01:01  coins 512  level 9  floors Sword 4, Dagger 2  orders 40");
    // 59.6 s rounds up to a full minute, and the carry has to reach the minutes field: 0:01:00,
    // not 0:00:60.
    EXPECT_EQ(Status(59.6, {0, 0, 0, 0, 0}).Line(), "0:01:00  coins 512  level 9  floors none  orders 40");
}

TEST(RunReport, TheProgressBarShowsTheHoursTheShareAndTheTimeLeft)
{
    struct Case {
        double done;
        double planned;
        double wall;
        const char* line;
    };
    // The bar has 30 cells and fills only whole ones: 1800 of 86400 s is 0.625 of a cell, so none
    // is filled although the share rounds to 2%. The time left scales the wall time spent by the
    // work remaining: 2.5 s * 84600 / 1800 is 117.5 s, shown as 0:01:58. With nothing done there
    // is no rate to scale, so that part is missing.
    const Case cases[] = {
        {3600.0, 7200.0, 5.0, "[###############---------------]  1.0 of 2 game hours  50%  0:00:05 left"},
        {1800.0, 86400.0, 2.5, "[------------------------------]  0.5 of 24 game hours  2%  0:01:58 left"},
        {60.0, 180.0, 0.5, "[##########--------------------]  0.02 of 0.05 game hours  33%  0:00:01 left"},
        {7200.0, 7200.0, 9.0, "[##############################]  2.0 of 2 game hours  100%  0:00:00 left"},
        {0.0, 7200.0, 0.0, "[------------------------------]  0.0 of 2 game hours  0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressBar::Line(c.done, c.planned, c.wall), c.line);
    }
}

TEST(RunReport, PlainStatusLinesFollowEachOther)
{
    std::ostringstream err;
    ConsoleStatus status(err, false, 80);
    status.Show({"0:01:00  a"});
    status.Show({"0:02:00  b", "second"});
    status.Close();
    EXPECT_EQ(err.str(), "0:01:00  a\n0:02:00  b\nsecond\n");
}

TEST(RunReport, OnATerminalTheLinesAreRewrittenInPlaceCutToTheWidthAndStepAsideForLogLines)
{
    // Log lines for the console go to the real stderr, so it is pointed at /dev/null for the test.
    // Flushing first sends text already buffered to the old target, and the duplicate descriptor
    // allows the way back.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* discard = std::fopen("/dev/null", "wb");
    dup2(fileno(discard), STDERR_FILENO);
    std::fclose(discard);
    engine::Log::EnableConsole(true);
    std::ostringstream err;
    {
        ConsoleStatus status(err, true, 8);
        status.Show({"first", "bar"});
        // The cursor is left on the last status row, with no newline after it, so the next rewrite
        // can count rows upward from there.
        EXPECT_EQ(err.str(), "\rfirst\033[K\nbar\033[K");
        err.str("");
        status.Show({"a long second line"});
        // Two rows were showing, so the cursor goes up one, clears everything below and draws the
        // single new row.
        EXPECT_EQ(err.str(), "\r\033[1A\033[J\ra long \033[K") << "cut to 7 of 8 columns";
        err.str("");
        engine::Log::Info("not on the console");
        EXPECT_EQ(err.str(), "");
        engine::Log::Warning("on the console");
        // The status is cleared before the warning and drawn again after it. The warning's own
        // text goes to stderr, so this stream sees just those two steps.
        EXPECT_EQ(err.str(), "\r\033[J\ra long \033[K");
        err.str("");
    }
    EXPECT_EQ(err.str(), "\r\033[J") << "taken off when the run ends";
    err.str("");
    // With the status object gone, a log line must no longer cause a redraw on its stream.
    engine::Log::Warning("after the status");
    EXPECT_EQ(err.str(), "");
    engine::Log::EnableConsole(false);
    // Text still buffered has to go to /dev/null before the real stderr is put back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

} // namespace
