/*
 * Plays the upgrade window through the whole program: a script clicks and drags, and the test
 * reads the printed save rows and the event file afterwards. Play() supplies the fixed arguments
 * and joins both output streams, so one string serves the checks and the failure messages. Each
 * frame time gets a folder of its own, so no script or event file carries over.
 */
#include "ProgramTestFolder.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Both path pieces end in a slash, so a line's name can be appended directly.
const char* const WINDOW = "UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background/";
const char* const BUILD_LINES = "BuildScroll View/imgBuilding/Content/";

/// Runs the headless program on the shipped assets; returns its exit code and standard output.
std::pair<int, std::string> Play(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"forgeyard", "--headless", "--assets", FORGEYARD_TEST_ASSET_DIR});
    const ProgramRun run = ProgramRun::Of(std::move(arguments));
    return {run.code, run.out + run.err};
}

// The list's path contains a space ("BuildScroll View"), so the script needs quotes to read it as
// one argument.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

TEST(UpgradeProgram, APlayerTapsUpgradeAndBuildsTheSwordFloorForNothing)
{
    for (const char* dt : {"0.0166667", "0.0333333"}) {
        SCOPED_TRACE(dt);
        ProgramTestFolder folder;
        engine::LogCapture log;
        const std::string line = std::string(WINDOW) + BUILD_LINES;
        const std::string script = folder.Write(
            "run.txt", "wait 1\n"
                       "click UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\n"
                       "wait 0.5\n"
                       // Scroll down and back up; the drag that ends on a button presses nothing.
                       "drag " + Quoted(line + "Shield") + " " + Quoted(line + "Axe/btnBuild") + "\n"
                       "frames 2\n"
                       "drag " + Quoted(line + "Axe") + " " + Quoted(line + "Shield") + "\n"
                       "frames 2\n"
                       "click " + Quoted(line + "Sword/btnBuild") + "\n"
                       "wait 1\n"
                       "prefs\n");
        const std::string events = folder.File("events.jsonl");
        const auto [code, out] = Play({"--memory-save", "--dt", dt, "--script", script, "--events", events});
        ASSERT_EQ(code, 0) << out;
        // The prefs step prints key, kind and value separated by tabs. Sword at 1 shows that the
        // click built the floor; Axe at 0 shows that the drag released on its button did not; Coin
        // at 0 leaves no coins over.
        EXPECT_NE(out.find("Floor_Sword\tint\t1\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Floor_Axe\tint\t0\n"), std::string::npos) << out;
        EXPECT_NE(out.find("Coin\tstring\t0\n"), std::string::npos) << out;
        const std::string written = ProgramTestFolder::Read(events);
        EXPECT_NE(written.find("\"event\":\"Build\""), std::string::npos) << written;
        EXPECT_NE(written.find("\"key\":\"Sword\""), std::string::npos) << written;
        EXPECT_EQ(written.find("LevelUp"), std::string::npos) << written;
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
    }
}

} // namespace
