// Numbers the prefs subcommand stores and shows: whole numbers as digits, never with an exponent.

#include "ProgramTestFolder.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Puts the program name before the arguments, returns the exit code and replaces out with what the
// run printed, so each call discards the text of the call before.
int RunProgram(std::vector<std::string> arguments, std::string& out)
{
    arguments.insert(arguments.begin(), "forgeyard");
    const ProgramRun run = ProgramRun::Of(std::move(arguments));
    out = run.out;
    return run.code;
}

} // namespace

TEST(PrefsNumberText, WholeNumbersAreStoredAndListedAsDigits)
{
    ProgramTestFolder folder;
    const std::string save = folder.File("save.db");
    std::string out;
    ASSERT_EQ(RunProgram({"prefs", "set", "Coin", "1e5", "--save", save}, out), 0);
    ASSERT_EQ(RunProgram({"prefs", "set", "EXP", "300000", "--save", save}, out), 0);
    ASSERT_EQ(RunProgram({"prefs", "set", "Level", "2147483647", "--save", save}, out), 0);

    ASSERT_EQ(RunProgram({"prefs", "list", "--save", save}, out), 0);
    // The kind goes with the key, not with how the number was typed: 1e5 becomes the string 100000
    // under Coin, and 300000 a float under EXP. 2147483647 is the largest 32-bit int and must come
    // through unchanged.
    EXPECT_EQ(out, "Coin\tstring\t100000\nEXP\tfloat\t300000\nLevel\tint\t2147483647\n");
    ASSERT_EQ(RunProgram({"prefs", "get", "Coin", "--save", save}, out), 0);
    EXPECT_EQ(out, "100000\n");
}
