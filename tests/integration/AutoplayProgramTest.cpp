/*
 * Drives the program through its command line on the test assets and judges it by exit code, saved
 * preferences, event log and CSV timeline. A test puts its files in its own ProgramTestFolder, so
 * a save written by one RunProgram call is what later `prefs` calls on that path read or change.
 * The parameterised tests repeat for two frame times, handed as text to --dt, while the last test
 * checks simulate command lines that must be refused with exit code 2.
 */
#include "ProgramTestFolder.h"
#include "core/GameTypes.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Runs the program with `arguments`; returns its exit code and standard output and error.
std::pair<int, std::string> RunProgram(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "forgeyard");
    const ProgramRun run = ProgramRun::Of(std::move(arguments));
    // Error text follows the whole of standard output, so one string serves both as failure
    // message and as the text Prefs parses.
    return {run.code, run.out + run.err};
}

/// The save's keys and values as `prefs list` prints them.
std::map<std::string, std::string> Prefs(const std::string& save)
{
    const auto [code, out] = RunProgram({"prefs", "list", "--save", save});
    EXPECT_EQ(code, 0) << out;
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    std::string key;
    std::string kind;
    std::string value;
    // The kind is read only to step over it. The value runs to the end of the line, so it may be
    // empty: "OrderId_0\tstring\t\n" stores "". A line needs both tabs, because a read up to a tab
    // would run on past a newline and shift the fields.
    while (std::getline(lines, key, '\t') && std::getline(lines, kind, '\t') && std::getline(lines, value)) {
        values[key] = value;
    }
    return values;
}

class AutoplayProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayProgram, AFreshSaveGetsItsSwordFloorAndItsFirstOrderDone)
{
    ProgramTestFolder folder;
    engine::LogCapture log;
    const std::string save = folder.File("save.db");
    const auto [code, out] = RunProgram({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--save", save, "--autoplay",
                                  "--seconds", "180", "--dt", GetParam(), "--seed", "7"});
    ASSERT_EQ(code, 0) << out;
    // Not const, because operator[] adds an empty string for a missing key. A missing IsOnTeach
    // then fails its comparison, and a missing Floor_Sword makes std::stoi throw, which also fails
    // the test.
    std::map<std::string, std::string> prefs = Prefs(save);
    EXPECT_GE(std::stoi(prefs["Floor_Sword"]), 1);
    // The tutorial ends with its order delivered.
    EXPECT_EQ(prefs["IsOnTeach"], "0");
    EXPECT_GT(std::stod(prefs["Coin"]), 0.0);
    // A second order was taken after the tutorial's.
    EXPECT_FALSE(prefs["OrderId_0"].empty());
}

TEST_P(AutoplayProgram, CollectsTheCoinsEarnedWhileAway)
{
    ProgramTestFolder folder;
    engine::LogCapture log;
    const std::string save = folder.File("save.db");
    const std::string hourAgo = std::to_string(std::time(nullptr) - 3600);
    // The c_str() call gives the three pairs one type, pair<const char*, const char*>, which the
    // braced list requires. It points into hourAgo, which must outlive the loop.
    for (const auto& [key, value] : {std::pair{"IsOnTeach", "0"}, std::pair{"Floor_Sword", "5"},
                                     std::pair{"LastRunTime", hourAgo.c_str()}}) {
        // Every key is set by a separate run on the same save, so a failure stops the test before
        // it plays from a half-prepared one.
        ASSERT_EQ(RunProgram({"prefs", "set", key, value, "--save", save}).first, 0) << key;
    }
    const std::string events = folder.File("events.jsonl");
    const auto [code, out] = RunProgram({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--save", save, "--autoplay",
                                         "--seconds", "3", "--dt", GetParam(), "--events", events});
    ASSERT_EQ(code, 0) << out;
    const std::string reported = ProgramTestFolder::Read(events);
    // The two fields must stand next to each other in this order and without spaces for the text
    // to match.
    EXPECT_NE(reported.find(R"("event":"AwayCollect","key":"Doubled")"), std::string::npos) << reported;
    EXPECT_GT(std::stod(Prefs(save)["Coin"]), 0.0);
}

TEST_P(AutoplayProgram, ASimulationWritesTheSameTimelineForTheSameSeedAndFrameTime)
{
    ProgramTestFolder folder;
    engine::LogCapture log;
    std::vector<std::string> timelines;
    for (const char* name : {"first.csv", "second.csv"}) {
        const std::string csv = folder.File(name);
        // 0.05 hours is 3 minutes, which is why the rows checked below are minutes 1, 2 and 3.
        const auto [code, out] = RunProgram({"simulate", "--hours", "0.05", "--csv", csv, "--assets",
                                             FORGEYARD_TEST_ASSET_DIR, "--dt", GetParam(), "--seed", "3"});
        ASSERT_EQ(code, 0) << out;
        timelines.push_back(ProgramTestFolder::Read(csv));
    }
    EXPECT_EQ(timelines[0], timelines[1]);
    std::istringstream rows(timelines[0]);
    std::string header;
    std::getline(rows, header);
    std::string floors;
    // The last entry of FLOOR_TYPE_NAMES has no column. Adding 1 on the left avoids the unsigned
    // wrap that size() - 1 would give for an empty list.
    for (size_t type = 0; type + 1 < FLOOR_TYPE_NAMES.size(); ++type) {
        floors += ",floor_" + std::string(FLOOR_TYPE_NAMES[type]);
    }
    EXPECT_EQ(header, "minute,coins,level" + floors + ",mine,miners,minecar,furnace,orders_completed,weapons_sold,"
                      "weapons_delivered");
    // Ten columns are not floors: minute, coins and level before them, seven after. With six
    // names, that makes 5 + 10 = 15 columns and 14 commas a row.
    const auto columns = static_cast<long>(FLOOR_TYPE_NAMES.size()) - 1 + 10;
    std::vector<std::string> minutes;
    for (std::string row; std::getline(rows, row);) {
        minutes.push_back(row.substr(0, row.find(',')));
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), columns - 1) << row;
    }
    EXPECT_EQ(minutes, (std::vector<std::string>{"1", "2", "3"}));
    // By the third minute the sword floor forges and the tutorial order is delivered.
    std::istringstream last(timelines[0].substr(timelines[0].rfind("\n3,") + 1));
    std::vector<std::string> fields;
    for (std::string field; std::getline(last, field, ',');) {
        fields.push_back(field);
    }
    ASSERT_EQ(static_cast<long>(fields.size()), columns);
    EXPECT_GE(std::stoi(fields[3]), 1);
    // Orders completed is third from the end, before weapons sold and weapons delivered: index 12
    // of 15 columns.
    EXPECT_GE(std::stoi(fields[static_cast<size_t>(columns) - 3]), 1) << "orders completed";
    // The row was split at commas only, so this field still carries the newline; std::stoi stops
    // at it.
    EXPECT_GE(std::stoi(fields.back()), 1) << "weapons delivered";
}

TEST(AutoplayProgramOptions, ASimulationNeedsItsHoursAndTimeline)
{
    ProgramTestFolder folder;
    EXPECT_EQ(RunProgram({"simulate", "--csv", folder.File("t.csv")}).first, 2);
    EXPECT_EQ(RunProgram({"simulate", "--hours", "0", "--csv", folder.File("t.csv")}).first, 2);
    EXPECT_EQ(RunProgram({"simulate", "--hours", "1"}).first, 2);
    engine::LogCapture log;
    // Hours and timeline are both given here. What is refused is the timeline's path, in a folder
    // the test does not create.
    EXPECT_EQ(RunProgram({"simulate", "--hours", "0.01", "--csv", folder.File("missing/t.csv"), "--assets",
                          FORGEYARD_TEST_ASSET_DIR})
                  .first,
              2);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AutoplayProgram, ::testing::Values("0.0166667", "0.0333333"));

} // namespace
