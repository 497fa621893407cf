/*
 * Plays the first-play script headless at two frame times and checks that a new player is led by
 * one finger at a time to a paid order. Play returns the exit code and standard output, from which
 * FingersByStep takes the finger shown at each step. The test compares those steps, then the saved
 * values printed in the same output, then the events file, and last requires a log without errors
 * or warnings.
 */
#include "ProgramTestFolder.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string MAIN = "UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/";
const std::string MODAL = "UIRoot2D(Clone)/ModalCanvas/";

/// The repository's first-play script, the one a person watches in a window.
std::string FirstPlayScript()
{
    // The scripts folder lies beside the asset folder. The asset path must not end in a slash, or
    // parent_path() would strip only that slash and stay inside the assets.
    return (std::filesystem::path(FORGEYARD_TEST_ASSET_DIR).parent_path() / "scripts" / "first_play.txt").string();
}

// Errors are returned apart from the output, so they cannot mix with the lines that are parsed.
std::pair<int, std::string> Play(std::vector<std::string> arguments, std::string& errors)
{
    arguments.insert(arguments.begin(), {"forgeyard", "--headless", "--assets", FORGEYARD_TEST_ASSET_DIR});
    const ProgramRun run = ProgramRun::Of(std::move(arguments));
    errors = run.err;
    return {run.code, run.out};
}

/// The "shown Finger:" lines of the output, without their prefix, in order.
std::vector<std::string> FingersByStep(const std::string& out)
{
    const std::string prefix = "shown Finger:";
    std::vector<std::string> steps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0) {
            // The extra 1 skips the space after the colon. A bare prefix means no finger is shown
            // and is kept as an empty step, so the steps stay in line with the expected list;
            // without the size check substr would throw there.
            steps.push_back(line.size() > prefix.size() ? line.substr(prefix.size() + 1) : "");
        }
    }
    return steps;
}

TEST(FirstPlayProgram, ANewPlayerIsLedFromAnEmptyYardToAPaidOrderOneFingerAtATime)
{
    for (const char* dt : {"0.0166667", "0.0333333"}) {
        SCOPED_TRACE(dt);
        ProgramTestFolder folder;
        engine::LogCapture log;
        const std::string events = folder.File("events.jsonl");
        std::string errors;
        const auto [code, out] =
            Play({"--memory-save", "--dt", dt, "--script", FirstPlayScript(), "--events", events}, errors);
        ASSERT_EQ(code, 0) << out << errors;

        const std::string slotFinger = MAIN + "OrderBG/imgOrderBG/Finger";
        const std::vector<std::string> expected = {
            MAIN + "btnUpgrade/UpgradeFinger",
            MODAL + "Win_UpgradeWindow/Root/background/BuildScroll View/imgBuilding/Content/Sword/btnBuild/Finger",
            slotFinger,
            MODAL + "Win_OrderWindow/Root/background/Order/Card0/btnAccept/Finger",
            MAIN + "OrderBG/imgUpFinger",
            MAIN + "OrderBG/imgFinger",
            "", // the merged sword is on its way: nothing to tap
            slotFinger,
            slotFinger,
        };
        EXPECT_EQ(FingersByStep(out), expected) << out;

        // The closing newline makes the value exact, so 33 does not match 330. The empty OrderId_0
        // and its count of 0 show that the delivered order has left its slot.
        for (const char* key : {"IsOnTeach\tint\t0\n", "Floor_Sword\tint\t1\n", "Level\tint\t1\n", "EXP\tfloat\t20\n",
                                "Coin\tstring\t33\n", "OrderId_0\tstring\t\n", "OrderId_0GetNum\tint\t0\n"}) {
            EXPECT_NE(out.find(key), std::string::npos) << key << out;
        }
        const std::string written = ProgramTestFolder::Read(events);
        EXPECT_NE(written.find("\"event\":\"Build\""), std::string::npos) << written;
        EXPECT_NE(written.find("\"event\":\"OrderFinish\""), std::string::npos) << written;
        // The reward in the event agrees with the 33 coins and 20 experience found in the save
        // above.
        EXPECT_NE(written.find("Coin_33_Exp_20"), std::string::npos) << written;
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
        EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning).front();
    }
}

} // namespace
