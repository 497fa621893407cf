// `simulate --soak`: the checker on the real game, a clean run and a save it must refuse.

#include "ProgramTestFolder.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Puts the program's name in front, the place a command line keeps for it, so callers list just
// the real arguments.
ProgramRun RunProgram(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "forgeyard");
    return ProgramRun::Of(std::move(arguments));
}

// The parameter is the text handed to --dt, so both tests run once per frame time.
class SoakProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(SoakProgram, AutoplayFromAFreshSaveBreaksNoRule)
{
    ProgramTestFolder folder;
    engine::LogCapture log;
    const ProgramRun run = RunProgram({"simulate", "--hours", "0.05", "--csv", folder.File("t.csv"), "--soak",
                                       "--assets", FORGEYARD_TEST_ASSET_DIR, "--dt", GetParam()});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // 0.05 hours are 180 game seconds, so 180 checks mean one per game second at either frame
    // time. rfind with position 0 gives 0 only if the text starts with the phrase.
    EXPECT_EQ(run.out.rfind("Soak: 180 checks, no fault found; highest counts: ", 0), 0U) << run.out;
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_P(SoakProgram, ABadRowInTheSaveFailsTheRunWithItsOwnExitCode)
{
    ProgramTestFolder folder;
    engine::LogCapture log;
    const std::string save = folder.File("save.db");
    // This one-frame run makes the save file; the INSERT below needs its prefs table to exist
    // already.
    const ProgramRun made =
        RunProgram({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--frames", "1", "--save", save});
    ASSERT_EQ(made.code, 0) << made.err;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    // A value that does not fit its kind: a bad row, which the game rewrites only when it
    // next changes the key.
    const char* badRow = "INSERT OR REPLACE INTO prefs VALUES('GetMost', 'int', 'x');";
    ASSERT_EQ(sqlite3_exec(db, badRow, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the second run opens the same file, so this connection holds no lock on it.
    sqlite3_close(db);
    const ProgramRun run = RunProgram({"simulate", "--hours", "0.01", "--csv", folder.File("t.csv"), "--soak",
                                       "--save", save, "--assets", FORGEYARD_TEST_ASSET_DIR, "--dt", GetParam()});
    EXPECT_EQ(run.code, 4) << run.out << run.err;
    EXPECT_NE(run.out.find("rules broken: stored kinds in "), std::string::npos) << run.out;
    const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    // Stops the test here if the list is empty, since errors[0] is read next. The run covers 36
    // game seconds, yet one fault is logged, at the first second.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].rfind("Soak fault at game time 0:00:01 (", 0), 0U) << errors[0];
    EXPECT_NE(errors[0].find("stored kinds: \"GetMost\" holds a bad row of kind int"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SoakProgram, ::testing::Values("0.0166667", "0.0333333"));

} // namespace
