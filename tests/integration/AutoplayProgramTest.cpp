#include "app/Program.h"

#include "ProgramTestFolder.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// Runs the program with `arguments`; returns its exit code and standard output and error.
std::pair<int, std::string> RunProgram(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "forgeyard");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = Program::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str() + err.str()};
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
    std::map<std::string, std::string> prefs = Prefs(save);
    EXPECT_GE(std::stoi(prefs["Floor_Sword"]), 1);
    // The tutorial ends with its order delivered.
    EXPECT_EQ(prefs["IsOnTeach"], "0");
    EXPECT_GT(std::stod(prefs["Coin"]), 0.0);
    // A second order was taken after the tutorial's.
    EXPECT_FALSE(prefs["OrderId_0"].empty());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AutoplayProgram, ::testing::Values("0.0166667", "0.0333333"));

} // namespace
