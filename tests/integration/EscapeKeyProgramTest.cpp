#include "ProgramTestFolder.h"
#include "engine/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const char* const SHOWN_UPGRADE = "shown Win_UpgradeWindow";
const char* const UPGRADE_SHOWN = "shown Win_UpgradeWindow: UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow";

struct EscapeCase {
    const char* name;
    const char* script;
    /// The "shown Win_UpgradeWindow" lines the script prints, in order: true when the window shows.
    std::vector<bool> shown;
};

class EscapeKeyProgram : public ::testing::TestWithParam<EscapeCase> {};

/// Runs the headless program on the shipped assets and a fresh save; returns its exit code
/// and standard output.
std::pair<int, std::string> Play(const std::string& script, const char* dt)
{
    ProgramTestFolder folder;
    const std::string file = folder.Write("run.txt", script);
    const ProgramRun run = ProgramRun::Of(
        {"forgeyard", "--headless", "--assets", FORGEYARD_TEST_ASSET_DIR, "--memory-save", "--dt", dt, "--script", file});
    return {run.code, run.out + run.err};
}

TEST_P(EscapeKeyProgram, EscapeClosesTheTopWindowAsItsCloseButtonWould)
{
    for (const char* dt : {"0.0166667", "0.0333333"}) {
        SCOPED_TRACE(dt);
        engine::LogCapture log;
        const auto [code, out] = Play(GetParam().script, dt);
        ASSERT_EQ(code, 0) << out;
        std::vector<bool> shown;
        for (size_t at = out.find(SHOWN_UPGRADE); at != std::string::npos; at = out.find(SHOWN_UPGRADE, at + 1)) {
            shown.push_back(out.compare(at, std::string(UPGRADE_SHOWN).size(), UPGRADE_SHOWN) == 0);
        }
        EXPECT_EQ(shown, GetParam().shown) << out;
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
    }
}

// After Escape the main screen takes taps again: the close button gave them back, so the
// upgrade button opens the window a second time.
INSTANTIATE_TEST_SUITE_P(
    Windows, EscapeKeyProgram,
    ::testing::Values(
        EscapeCase{"TheUpgradeWindowClosesAndTheMainScreenTakesTapsAgain",
                   "wait 1\nclick UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\nwait 1\n"
                   "shown Win_UpgradeWindow\nkey Escape\nwait 1\nshown Win_UpgradeWindow\n"
                   "click UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\nwait 1\n"
                   "shown Win_UpgradeWindow\n",
                   {true, false, true}},
        EscapeCase{"OnTheMainScreenEscapeDoesNothing",
                   "wait 1\nkey Escape\nwait 0.5\nshown Win_UpgradeWindow\n"
                   "click UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\nwait 1\n"
                   "shown Win_UpgradeWindow\n",
                   {false, true}},
        EscapeCase{"OtherKeysLeaveTheWindowOpen",
                   "wait 1\nclick UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade\nwait 1\n"
                   "key Q\nwait 1\nshown Win_UpgradeWindow\n",
                   {true}}),
    [](const ::testing::TestParamInfo<EscapeCase>& escape) { return std::string(escape.param.name); });

} // namespace
