/*
 * Runs the whole program from its command line and checks exit codes, both outputs, the log and
 * the files left behind. The tests cover the prefs subcommand, start-up on a new save, refused
 * arguments and files, script runs and their limits, and output files that fail. Each run goes
 * through the fixture, which adds the program name and, for game runs, the headless and asset
 * options. The exit codes keep failures apart: 1 for an absent key or a failed script command, 2
 * for a refusal before the game starts, 5 for an events or log file that cannot be written.
 */
#include "ProgramTestFolder.h"
#include "core/GameTypes.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Gives each test a folder for its files and a capture of the log. The capture gathers the lines
// of all runs in a test, so a test with several game runs has to clear it between them.
class ProgramTest : public ::testing::Test {
protected:
    using Result = ProgramRun;

    /// Runs the program with `arguments` (the program name is added).
    static Result Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "forgeyard");
        return ProgramRun::Of(std::move(arguments));
    }
    /// A headless game run on the shipped assets with the given extra arguments.
    static Result Play(std::vector<std::string> arguments)
    {
        // The caller's arguments follow the fixed ones, and Run then puts the program name in
        // front of both.
        arguments.insert(arguments.begin(), {"--headless", "--assets", FORGEYARD_TEST_ASSET_DIR});
        return Run(std::move(arguments));
    }
    // Reads the count from the line logged when a run ends: "Run ended after " has 16 characters,
    // and stoi stops at the space after the digits, so "Run ended after 10 frames" gives 10. The
    // first such line wins, hence the need to clear the log between runs. Without one the result
    // is -1, which means that no run came to its end, while 0 is a run without frames.
    int FramesRun() const
    {
        for (const std::string& text : m_log.Texts()) {
            if (text.starts_with("Run ended after ")) {
                return std::stoi(text.substr(16));
            }
        }
        return -1;
    }

    ProgramTestFolder m_folder;
    engine::LogCapture m_log;
};

} // namespace

TEST_F(ProgramTest, PrefsSubcommandEditsTheSaveWithTheKindsTheGameReads)
{
    const std::string save = m_folder.File("save.db");
    struct Step {
        std::vector<std::string> arguments;
        int code;
        std::string out;
    };
    // The steps share one save and build on each other, so their order matters. For a key the game
    // knows, the kind comes from the key: Level takes whole numbers, EXP takes fractions, and Coin
    // is a string that must still be a number and is stored as 1.5e+20. A key it does not know,
    // such as Note, needs --kind. The list comes out in key order, whatever the order of the sets.
    const Step steps[] = {
        {{"prefs", "list", "--save", save}, 0, ""},
        {{"prefs", "get", "Level", "--save", save}, 1, ""},
        {{"prefs", "set", "Level", "7", "--save", save}, 0, ""},
        {{"prefs", "set", "MeltingNum", "-3", "--save", save}, 0, ""},
        {{"prefs", "set", "EXP", "12.5", "--save", save}, 0, ""},
        {{"prefs", "set", "Coin", "1.5E+20", "--save", save}, 0, ""},
        {{"prefs", "set", "OrderId_0", "3,1,20", "--save", save}, 0, ""},
        {{"prefs", "set", "Floor(Clone)_Sword_GetNum", "4", "--save", save}, 0, ""},
        {{"prefs", "set", "Note", "hello world", "--kind", "string", "--save", save}, 0, ""},
        {{"prefs", "get", "Level", "--save", save}, 0, "7\n"},
        {{"--save", save, "prefs", "get", "EXP"}, 0, "12.5\n"},
        {{"prefs", "list", "--save", save}, 0,
         "Coin\tstring\t1.5e+20\nEXP\tfloat\t12.5\nFloor(Clone)_Sword_GetNum\tint\t4\nLevel\tint\t7\n"
         "MeltingNum\tint\t-3\nNote\tstring\thello world\nOrderId_0\tstring\t3,1,20\n"},
        // Refused values change nothing.
        {{"prefs", "set", "Level", "seven", "--save", save}, 2, ""},
        {{"prefs", "set", "Level", "7.5", "--save", save}, 2, ""},
        {{"prefs", "set", "Coin", "lots", "--save", save}, 2, ""},
        {{"prefs", "set", "Unknown", "1", "--save", save}, 2, ""},
        {{"prefs", "set", "EXP", "3", "--kind", "int", "--save", save}, 2, ""},
        {{"prefs", "set", "X", "1", "--kind", "double", "--save", save}, 2, ""},
        {{"prefs", "get", "Level", "--save", save}, 0, "7\n"},
        {{"prefs", "reset", "--save", save}, 0, ""},
        {{"prefs", "list", "--save", save}, 0, ""},
    };
    for (const Step& step : steps) {
        Result result = Run(step.arguments);
        std::string shown = step.arguments[0] + " " + step.arguments[1] + " " + step.arguments[2];
        EXPECT_EQ(result.code, step.code) << shown << ": " << result.err;
        EXPECT_EQ(result.out, step.out) << shown;
        // Error output and exit code must agree: a step that succeeds says nothing there, and one
        // that fails says something, even the get of an absent key.
        EXPECT_EQ(result.err.empty(), step.code == 0) << shown << ": " << result.err;
    }
}

TEST_F(ProgramTest, FirstStartWritesEveryOwnersDefaultAndLogsTheStartUpInOrder)
{
    const std::string save = m_folder.File("s.db");
    const std::string log = m_folder.File("run.log");
    // The save does not exist yet, so the rows listed below were all written by this one second of
    // play.
    ASSERT_EQ(Play({"--seconds", "1", "--save", save, "--log", log}).code, 0);

    Result listed = Run({"prefs", "list", "--save", save});
    EXPECT_EQ(listed.code, 0);
    // The last-run time is the wall clock's: checked for its form, then left out.
    const std::regex lastRun("LastRunTime\tstring\t[0-9]+\n");
    EXPECT_TRUE(std::regex_search(listed.out, lastRun)) << listed.out;
    // Removed because the rest of the list is compared as one exact text.
    listed.out = std::regex_replace(listed.out, lastRun, "");
    // Every floor type's level key, in the list's key order.
    std::set<std::string> floorKeys;
    // Leaves out the last name in the table, which has no level key in the expected list. The set
    // sorts the lines, as the table of names need not be in key order. The tab after each key
    // sorts before letters, so a key that begins another still comes first.
    for (size_t type = 0; type + 1 < FLOOR_TYPE_NAMES.size(); ++type) {
        floorKeys.insert("Floor_" + std::string(FLOOR_TYPE_NAMES[type]) + "\tint\t0\n");
    }
    std::string floors;
    for (const std::string& line : floorKeys) {
        floors += line;
    }
    EXPECT_EQ(listed.out, "CurrentFactoryID\tint\t1\nEXP\tfloat\t0\n" + floors + "IsOnTeach\tint\t1\n"
                          "Level\tint\t1\nMeltingLevel\tint\t1\nMeltingNum\tint\t0\nMine\tint\t1\nMinecar\tint\t1\n"
                          "OrderId_0GetNum\tint\t0\nOrderId_1GetNum\tint\t0\nOrderId_2GetNum\tint\t0\n"
                          "OrderId_3GetNum\tint\t0\nOrderId_4GetNum\tint\t0\n");

    const std::string written = ProgramTestFolder::Read(log);
    size_t from = 0;
    for (const char* table : {"shop", "floor", "melt", "units", "order", "build", "floorlevel", "miner", "floorinfo"}) {
        // Each search starts where the last match ended, so all 18 lines must appear in this
        // order, with a table's end before the next table's start. The angle brackets keep floor
        // from matching floorlevel or floorinfo. The end line is matched only up to its count,
        // which depends on the data.
        for (const std::string& line : {"LoadTable:<" + std::string(table) + "> start ...",
                                        "LoadTable:<" + std::string(table) + "> end !!! cnt:"}) {
            size_t at = written.find(line, from);
            ASSERT_NE(at, std::string::npos) << line << " after position " << from;
            from = at + line.size();
        }
    }
    // A missing version line fails too: find then returns npos, the largest value, which is not
    // less than any position.
    EXPECT_LT(written.find(" VexoFrameWork Version:0.1.7"), written.find("LoadTable:<shop> start ..."));
}

TEST_F(ProgramTest, ReadingAnAbsentSaveCreatesNothing)
{
    const std::string save = m_folder.File("none/save.db");
    // An absent save counts as an empty one: listing and resetting it succeed, while getting a key
    // fails with 1 as for any absent key.
    EXPECT_EQ(Run({"prefs", "list", "--save", save}).code, 0);
    EXPECT_EQ(Run({"prefs", "get", "Coin", "--save", save}).code, 1);
    EXPECT_EQ(Run({"prefs", "reset", "--save", save}).code, 0);
    // Looks at the folder, not only the file, since making the parent folder would already be a
    // trace.
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("none")));
}

TEST_F(ProgramTest, ASaveThatIsNotOursIsRefusedAndLeftUntouched)
{
    const std::string bytes = "my notes, not a database\n";
    const std::string save = m_folder.Write("notes.txt", bytes);
    for (const auto& arguments : {std::vector<std::string>{"prefs", "list", "--save", save},
                                  std::vector<std::string>{"prefs", "set", "Level", "2", "--save", save},
                                  std::vector<std::string>{"prefs", "reset", "--save", save},
                                  std::vector<std::string>{"--headless", "--frames", "1", "--save", save}}) {
        Result result = Run(arguments);
        EXPECT_EQ(result.code, 2) << arguments[0] << " " << arguments[1];
        // The message has to name the save. The last command gives no --assets, so the exit code
        // alone would not show that the save was the reason.
        EXPECT_NE(result.err.find(save), std::string::npos) << result.err;
        EXPECT_EQ(ProgramTestFolder::Read(save), bytes);
    }
    EXPECT_FALSE(m_log.Contains(" Launch Awake Begin......")) << "the game must not start";
}

TEST_F(ProgramTest, CommandLineMistakesExitWithTwo)
{
    // Covers unknown words, values that are no number or out of range, incomplete subcommands and
    // options that contradict each other. 9223372036854775808 is 2^63, one more than a signed
    // 64-bit integer holds, so it must be refused and not wrap round. A save in memory rules out
    // both a save file and the prefs subcommand, which works on a file.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--frames", "many"},
        {"--frames", "-1"},
        {"--dt", "0"},
        {"--dt", "1.5"},
        {"--dt", "1e7"},
        {"--frames", "1e30"},
        {"--frames", "9223372036854775808"},
        {"--frames", "2.5"},
        {"--fps", "0"},
        {"--window", "540"},
        {"--window", "540x"},
        {"--window", "50x960"},
        {"--window", "540x960x2"},
        {"--seed", "-4"},
        {"--assets", m_folder.File("missing")},
        {"--memory-save", "--save", m_folder.File("s.db")},
        {"prefs"},
        {"prefs", "get"},
        {"prefs", "set", "Level"},
        {"--memory-save", "prefs", "list"},
    };
    for (const auto& arguments : cases) {
        Result result = Run(arguments);
        EXPECT_EQ(result.code, 2) << arguments[0];
        EXPECT_FALSE(result.err.empty()) << arguments[0];
    }
    // Pins the whole message once: the option, the value in quotes, what was expected, and the
    // hint at --help.
    EXPECT_EQ(Run({"--seconds", "-1"}).err,
              "--seconds: \"-1\" is not a number of at least 0\nRun with --help for more information.\n");
}

TEST_F(ProgramTest, HelpExplainsEveryOption)
{
    Result result = Run({"--help"});
    EXPECT_EQ(result.code, 0);
    // The last entry is a script command, so the help has to describe scripts as well as options.
    for (const char* option : {"--headless", "--frames", "--seconds", "--dt", "--assets", "--save", "--memory-save",
                               "--seed", "--log", "--debug-keys", "--script", "--screenshot", "--fps", "--window", "prefs",
                               "click PATH"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
    EXPECT_NE(result.out.find("Stop after N frames, even in the middle of a script"), std::string::npos);
    EXPECT_NE(result.out.find("Stop after S seconds of game time, even in the middle of a script"), std::string::npos);
}

TEST_F(ProgramTest, HeadlessRunStopsWhenScriptAndLimitsAreDone)
{
    struct Case {
        std::vector<std::string> arguments;
        // Null means no --script option at all, while an empty string means a script file without
        // commands.
        const char* script;
        int frames;
    };
    // A run without limits ends with its script, and the empty script gives 0 frames. A limit
    // keeps the run going after the script is done, so 3 scripted frames under --frames 10 still
    // make 10. Of two limits the one reached first counts. Without --dt a frame is 1/60 s, so 0.5
    // s makes 30 frames, and key takes one frame, so 3 + 1 = 4.
    const Case cases[] = {
        {{"--frames", "5"}, nullptr, 5},
        {{"--seconds", "1", "--dt", "0.1"}, nullptr, 10},
        {{"--seconds", "0.5"}, nullptr, 30},
        {{"--frames", "3", "--seconds", "10"}, nullptr, 3},
        {{}, "", 0},
        {{"--dt", "0.1"}, "wait 0.5\n", 5},
        {{}, "frames 3\nkey A\n", 4},
        {{"--frames", "10"}, "frames 3\n", 10},
        // The limits end the run even in the middle of a script.
        {{"--frames", "10"}, "frames 30\n", 10},
        {{"--seconds", "5", "--dt", "0.5"}, "wait 1e9\n", 10},
        {{"--frames", "3"}, "wait 1e9\nframes 2000000000\n", 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--memory-save"});
        if (c.script != nullptr) {
            arguments.insert(arguments.end(), {"--script", m_folder.Write("run.txt", c.script)});
        }
        // FramesRun takes the first matching line, so without this every case would read the count
        // of the first run.
        m_log.Clear();
        Result result = Play(arguments);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(FramesRun(), c.frames) << (c.script != nullptr ? c.script : "no script");
    }
}

TEST_F(ProgramTest, ABadScriptIsRefusedBeforeAnythingRuns)
{
    const std::string script = m_folder.Write("run.txt", "# demo\nwait 1\nfly away\n");
    const std::string save = m_folder.File("save.db");
    Result result = Play({"--script", script, "--save", save});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, script + ":3: unknown command \"fly\"\n");
    // The save would be made by a run that starts, so its absence shows that the script is checked
    // first.
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_FALSE(m_log.Contains(" Launch Awake Begin......"));
}

TEST_F(ProgramTest, ScriptReadsTheSaveFileAndMarksTheLogFile)
{
    const std::string save = m_folder.File("save.db");
    ASSERT_EQ(Run({"prefs", "set", "Note", "from the shell", "--kind", "string", "--save", save}).code, 0);
    const std::string log = m_folder.File("run.log");
    // The prefs command prints the save the game has open, so the note set by the earlier command
    // must show up in this run's output. The log command writes its words to the log file, next to
    // the game's own lines.
    const std::string script = m_folder.Write("run.txt", "log marker one\nframes 2\nprefs\n");

    Result result = Play({"--save", save, "--script", script, "--log", log});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("Note\tstring\tfrom the shell\n"), std::string::npos) << result.out;
    std::string written = ProgramTestFolder::Read(log);
    EXPECT_NE(written.find("marker one"), std::string::npos);
    EXPECT_NE(written.find(" Launch Awake Begin......"), std::string::npos);
}

TEST_F(ProgramTest, AFailedScriptCommandEndsTheRunWithOne)
{
    const std::string script = m_folder.Write("run.txt", "frames 1\nclick Nowhere/Button\nframes 100\n");
    Result result = Play({"--memory-save", "--script", script});
    EXPECT_EQ(result.code, 1);
    // The click fails before it takes a frame, so only the first command's frame is counted and
    // the 100 after it are never run.
    EXPECT_EQ(FramesRun(), 1) << "the script stopped at its second line";
    EXPECT_TRUE(m_log.Contains(script + ":2: no interface object at \"Nowhere/Button\""));
}

TEST_F(ProgramTest, AnEventsOrLogFileThatCannotBeWrittenIsSaidOnceAndEndsTheRunWithFive)
{
    // On Linux this device can be opened but fails every write as if the disk were full. The
    // program therefore starts as usual and meets the fault only when it writes, which is why it
    // ends with 5 and not with the 2 for a file that cannot be opened.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // Building the sword floor is an event.
    const std::string script =
        m_folder.Write("run.txt", "wait 1\nclick UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\nwait 0.5\n"
                                  "click \"UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background/BuildScroll "
                                  "View/imgBuilding/Content/Sword/btnBuild\"\nwait 0.5\n");
    struct Case {
        const char* option;
        const char* said;
    };
    const Case cases[] = {{"--events", "Cannot write the events file \"/dev/full\""},
                          {"--log", "Cannot write log file \"/dev/full\""}};
    for (const Case& c : cases) {
        Result result = Play({"--memory-save", "--script", script, c.option, "/dev/full"});
        EXPECT_EQ(result.code, 5) << c.option << ": " << result.err;
        // Position 0 means the message comes first on the error output. The search from position 1
        // then finds any second copy.
        EXPECT_EQ(result.err.find(c.said), 0u) << result.err;
        EXPECT_EQ(result.err.find(c.said, 1), std::string::npos) << "said once: " << result.err;
    }
}

TEST_F(ProgramTest, AFloorTypesDescriptionWithAFaultStopsTheGameBeforeItStarts)
{
    // The run gets an asset folder of its own that holds only this file. The folders are made
    // first so that the file can be written into them.
    std::filesystem::create_directories(m_folder.File("assets/refdata"));
    // Zero is just under the least allowed value of 1, and the message must name the file, the
    // field and that bound.
    const std::string description = m_folder.Write("assets/refdata/floortypes.json", "{\"levelsPerWeaponLevel\": 0}");
    Result result = Run({"--headless", "--frames", "1", "--memory-save", "--assets", m_folder.File("assets")});
    EXPECT_EQ(result.code, 2);
    EXPECT_TRUE(m_log.Contains("Floor types not read: " + description +
                               ": levelsPerWeaponLevel: expected a whole number of at least 1"));
    // -1 means that no end of a run was logged, which is stricter than a run of 0 frames.
    EXPECT_EQ(FramesRun(), -1) << "no frame may run";
}
