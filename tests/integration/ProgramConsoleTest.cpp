// What a run says on the console: the log's levels on stderr, the status line once a game
// minute, a simulation's progress bar on a terminal, the summary line and --version.

#include "ProgramTestFolder.h"
#include "app/Program.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Runs the program with its name put before the arguments, on the default host, which the tests
// that need a terminal replace with their own.
ProgramRun RunProgram(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "forgeyard");
    return ProgramRun::Of(std::move(arguments));
}

/// The program's console on: what reaches file descriptor 2 while this lives goes to a file.
class CapturedStderr {
public:
    explicit CapturedStderr(std::string file) : m_file(std::move(file))
    {
        // Text buffered so far belongs to the old stderr and has to leave before the descriptor is
        // switched.
        std::fflush(stderr);
        // Keeps a second descriptor for the real stderr, the only way back once dup2 has replaced
        // number 2.
        m_saved = dup(STDERR_FILENO);
        std::FILE* target = std::fopen(m_file.c_str(), "wb");
        dup2(fileno(target), STDERR_FILENO);
        // Closes the file's own descriptor; number 2 is a duplicate and keeps the file open.
        std::fclose(target);
        engine::Log::EnableConsole(true);
    }
    ~CapturedStderr() { Restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    /// Everything written to stderr; the console is off and stderr back afterwards.
    std::string Text()
    {
        // Restoring flushes stderr into the file, so this has to come before the read.
        Restore();
        return ProgramTestFolder::Read(m_file);
    }

private:
    // Runs from Text and again from the destructor; m_saved at -1 marks the work as done, so the
    // second call does nothing.
    void Restore()
    {
        if (m_saved < 0) {
            return;
        }
        engine::Log::EnableConsole(false);
        // A run with --verbose may have changed the level, which is shared by the whole process
        // and would carry over to later tests.
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        // What is still buffered must go to the file, before the descriptor points back at the
        // real stderr.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    std::string m_file;
    int m_saved = -1;
};

class ProgramConsoleTest : public ::testing::Test {
protected:
    /// A save staged as the README shows: level 7, 12345 coins, the sword floor at level 5
    /// and the axe floor at 2, with an order in slot 0 the sword floor fills.
    std::string StagedSave(const std::string& name) const
    {
        const std::string save = m_folder.File(name);
        const std::vector<std::vector<std::string>> keys = {
            {"Level", "7"}, {"Coin", "12345"}, {"Floor_Sword", "5"}, {"Floor_Axe", "2"}, {"OrderId_0", "101,3,16,114"}};
        for (const std::vector<std::string>& key : keys) {
            // EXPECT is used because ASSERT returns without a value and cannot stand in a function
            // that returns a string.
            EXPECT_EQ(RunProgram({"prefs", "set", key[0], key[1], "--save", save}).code, 0) << key[0];
        }
        return save;
    }

    ProgramTestFolder m_folder;
};

TEST_F(ProgramConsoleTest, InfoLinesReachTheLogFileAndStderrOnlyWithVerboseWarningsReachBoth)
{
    const std::string save = m_folder.File("high.db");
    // Twice the highest level accepted, so that loading the save gives exactly one known warning
    // to look for.
    ASSERT_EQ(RunProgram({"prefs", "set", "Level", "200000", "--save", save}).code, 0);
    const std::string warning = "[warning] Stored Level = 200000 is outside 1 to 100000; using 100000";
    const std::string info = "[info] LoadTable";
    struct Case {
        const char* flag;
        bool infoOnStderr;
    };
    // The first case stands for a run without a verbose flag: --frames is in the arguments anyway
    // and is not added again below.
    for (const Case& c : {Case{"--frames", false}, Case{"--verbose", true}, Case{"-v", true}}) {
        SCOPED_TRACE(c.flag);
        const std::string log = m_folder.File("run.log");
        std::vector<std::string> arguments = {"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--save", save,
                                              "--frames", "2", "--log", log};
        if (std::string(c.flag) != "--frames") {
            arguments.push_back(c.flag);
        }
        // Lives for one pass of the loop, so a failed ASSERT still gives stderr back through the
        // destructor.
        CapturedStderr console(m_folder.File("stderr.txt"));
        ASSERT_EQ(RunProgram(arguments).code, 0);
        const std::string shown = console.Text();
        const std::string file = ProgramTestFolder::Read(log);
        EXPECT_THAT(file, HasSubstr(info));
        EXPECT_THAT(file, HasSubstr(warning));
        EXPECT_THAT(shown, HasSubstr(warning));
        // Both directions are checked: the info line must be there with a verbose flag and missing
        // without one.
        EXPECT_EQ(shown.find(info) != std::string::npos, c.infoOnStderr) << shown;
    }
}

TEST_F(ProgramConsoleTest, AHeadlessRunShowsTheStatusOfAStagedSaveOnceAGameMinute)
{
    for (const char* dt : {"0.0166667", "0.0333333"}) {
        SCOPED_TRACE(dt);
        // Each frame time gets a save of its own, so the second run does not continue from the
        // first one's progress.
        const std::string save = StagedSave(std::string("status") + dt + ".db");
        const ProgramRun run = RunProgram({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--save", save,
                                           "--seconds", "150", "--dt", dt, "--seed", "1"});
        ASSERT_EQ(run.code, 0) << run.err;
        // 150 seconds pass two full minutes, which gives two lines; the last half minute adds
        // none.
        EXPECT_EQ(run.err, "0:01:00  coins 13K  level 7  floors Sword 5, Axe 2  orders 1\n"
                           "0:02:00  coins 13K  level 7  floors Sword 5, Axe 2  orders 1\n");
    }
}

TEST_F(ProgramConsoleTest, QuietRunsAndRunsThatNeverStartShowNoStatus)
{
    const ProgramRun quiet =
        RunProgram({"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--memory-save", "--seconds", "130", "--quiet"});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_THAT(quiet.summary, HasSubstr("game time 0:02:10"));
    // A negative length is refused with exit code 2, before there is a run to sum up.
    const ProgramRun refused = RunProgram({"--headless", "--seconds", "-1"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.summary, "") << "nothing ran";
    EXPECT_EQ(refused.out, "");
}

TEST_F(ProgramConsoleTest, EveryRunEndsWithOneSummaryLineOnStdout)
{
    const std::string save = StagedSave("summary.db");
    const ProgramRun played = RunProgram(
        {"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--save", save, "--seconds", "120", "--quiet"});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.out, "") << "the summary is the only line";
    // The real time differs from run to run, so it is matched by pattern, and the speed in
    // brackets may be absent. The order needs 3 swords, hence 3 delivered.
    EXPECT_THAT(played.summary, MatchesRegex("Summary: game time 0:02:00 in [0-9]+\\.[0-9] s( \\([0-9.]+x real time\\))?; "
                                             "coins 13K, level 7, floors Sword 5, Axe 2; orders completed 1, "
                                             "weapons sold 0, delivered 3"));

    // 0.1 hours are 360 seconds, shown as 0:06:00 in the summary.
    const ProgramRun simulated = RunProgram({"simulate", "--hours", "0.1", "--csv", m_folder.File("t.csv"), "--assets",
                                             FORGEYARD_TEST_ASSET_DIR, "--quiet"});
    ASSERT_EQ(simulated.code, 0) << simulated.err;
    EXPECT_THAT(simulated.summary, HasSubstr("Summary: game time 0:06:00 in "));
    EXPECT_THAT(simulated.summary, ContainsRegex("; second floor at 0:0[0-9]:00, a floor at level 20 not reached, "
                                                 "fifth floor not reached$"));
}

TEST_F(ProgramConsoleTest, OnATerminalTheStatusStaysInPlaceWithTheSimulationsProgressBarUnderIt)
{
    ProgramHost host;
    // The host only claims a terminal, so the control codes end up in run.err, where they can be
    // compared.
    host.errIsTerminal = true;
    host.terminalWidth = 200;
    const ProgramRun run = ProgramRun::Of(
        {"forgeyard", "simulate", "--hours", "0.05", "--csv", m_folder.File("t.csv"), "--assets", FORGEYARD_TEST_ASSET_DIR},
        host);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& shown = run.err;
    EXPECT_THAT(shown, HasSubstr("\r0:01:00  coins "));
    // After one of three minutes, 60 / 180 s gives 33% and 10 of the bar's 30 cells, and 0.0167
    // hours show as 0.02. The closing code clears the rest of the line, where a longer text may
    // have stood.
    EXPECT_THAT(shown, ContainsRegex("\n\\[#{10}-{20}\\]  0\\.02 of 0\\.05 game hours  33%  [0-9:]+ left\033\\[K"));
    EXPECT_THAT(shown, HasSubstr("\n[##############################]  0.05 of 0.05 game hours  100%"));
    // A status line after a newline would mean it was printed below the old one, not over it.
    EXPECT_THAT(shown, Not(HasSubstr("\n0:0"))) << "every status line is rewritten in place";
    // Back to the line's start, up one line, then clear to the end of the screen, which removes
    // both the bar and the status above it.
    EXPECT_TRUE(shown.ends_with("\r\033[1A\033[J")) << "the run takes its status off the terminal";
    EXPECT_THAT(run.summary, HasSubstr("Summary: game time 0:03:00 in ")) << run.out;
}

TEST_F(ProgramConsoleTest, VersionNamesTheBuildAndTheLibrariesItRunsWith)
{
    const ProgramRun run = RunProgram({"--version"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // MatchesRegex has to match the whole text, so an extra line or a different order fails too.
    EXPECT_THAT(run.out, MatchesRegex("forgeyard [0-9]+\\.[0-9]+\\.[0-9]+ \\(commit ([0-9a-f]{12}(-modified)?|unknown)\\)\n"
                                      "SQLite 3\\.[0-9]+\\.[0-9]+\n"
                                      "SDL none \\(built without the window\\)\n"
                                      "Box2D 2\\.[0-9]+\\.[0-9]+\n"));
    ProgramHost window;
    // The window library's version comes from the host, so the text can be checked here without a
    // window; the run above had none and prints none instead.
    window.windowLibraryVersion = "2.26.5";
    EXPECT_THAT(Program::VersionText(window), HasSubstr("\nSDL 2.26.5\n"));
}

} // namespace
