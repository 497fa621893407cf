// The ad back end and the events file as the command line chooses them.

#include "ProgramTestFolder.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The parts of a program run these tests look at.
struct Result {
    int code;
    std::string err;
};

/// A headless run on the shipped assets with the given extra arguments.
Result Play(std::vector<std::string> arguments)
{
    // The fixed arguments go in front, since the program name has to come first.
    arguments.insert(arguments.begin(), {"forgeyard", "--headless", "--memory-save", "--assets", FORGEYARD_TEST_ASSET_DIR});
    const ProgramRun run = ProgramRun::Of(std::move(arguments));
    return {run.code, run.err};
}

TEST(ProgramServices, TheTestBackEndShowsAClosableInterstitialWhereTheNoneBackEndShowsNothing)
{
    ProgramTestFolder folder;
    // The second click needs an overlay on screen, so it tells the back ends apart: with none
    // there is no such object, the command fails and the run ends with 1. The two frames before it
    // give the ad time to appear.
    const std::string script = folder.Write(
        "ads.txt", "wait 4\n"
                   "click UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/OrderBG/btnUP\n"
                   "frames 2\n"
                   "click AdOverlay(Clone)/Card/btnClose\n"
                   "frames 2\n");
    struct Case {
        const char* backEnd;
        int code;
    };
    // The upper-case name must work like the lower-case one.
    for (const Case& c : {Case{"test", 0}, Case{"TEST", 0}, Case{"none", 1}}) {
        SCOPED_TRACE(c.backEnd);
        engine::LogCapture log;
        EXPECT_EQ(Play({"--ads", c.backEnd, "--script", script}).code, c.code);
        // Two for the none back end as well: the requests are logged even though nothing is shown.
        EXPECT_EQ(log.Count("inter"), 2) << "the opening and the panel button";
    }
}

TEST(ProgramServices, BadAdBackEndsAndUnopenableEventsFilesStopTheProgramBeforeItRuns)
{
    ProgramTestFolder folder;
    // The folder is never made, so the file cannot be opened.
    const std::string unopenable = folder.File("missing/events.jsonl");
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    for (const Case& c : {Case{{"--ads", "network"}, "network"}, Case{{"--events", unopenable}, "missing/events.jsonl"}}) {
        SCOPED_TRACE(c.message);
        // A new capture for each case keeps the count to that case's run.
        engine::LogCapture log;
        Result result = Play(c.arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(log.Count("inter"), 0) << "nothing ran";
    }
}

TEST(ProgramServices, AnEventsFileIsCreatedForTheRun)
{
    ProgramTestFolder folder;
    const std::string events = folder.File("events.jsonl");
    EXPECT_EQ(Play({"--events", events, "--frames", "3"}).code, 0);
    // Checks only that the file exists, not what three frames wrote to it.
    EXPECT_TRUE(std::filesystem::exists(events));
}

} // namespace
