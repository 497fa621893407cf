/*
 * Counts every frame but reads the game's state only when a minute mark is passed, which keeps the
 * cost per frame low. The mark moves forward only, so game time must not run backwards between
 * calls.
 */
#include "app/RunReporter.h"

#include "app/ProgressBar.h"
#include "app/RunStatus.h"
#include "app/RunSummary.h"

#include <vector>

namespace {

constexpr double MINUTE = 60.0;
/// A frame ending within this of a minute's mark counts as reaching it.
constexpr double MARK_TOLERANCE = 1e-6;

} // namespace

RunReporter::RunReporter(std::ostream& err, Settings settings)
    : m_settings(settings), m_start(std::chrono::steady_clock::now())
{
    if (m_settings.status) {
        m_console.emplace(err, m_settings.terminal, m_settings.width);
    }
}

void RunReporter::AfterFrame(double gameTime)
{
    m_tally.AfterFrame();
    if (gameTime < static_cast<double>(m_nextMinute) * MINUTE - MARK_TOLERANCE) {
        return;
    }
    // A long frame can pass several marks. At 185 s with m_nextMinute at 1 the loop stops at 4, so
    // one status is shown, not three.
    while (gameTime >= static_cast<double>(m_nextMinute) * MINUTE - MARK_TOLERANCE) {
        ++m_nextMinute;
    }
    const RunStatus status = RunStatus::Read(gameTime, m_tally);
    if (m_settings.plannedSeconds) {
        m_milestones.Look(status);
    }
    ShowStatus(status);
}

void RunReporter::ShowStatus(const RunStatus& status)
{
    if (!m_console) {
        return;
    }
    std::vector<std::string> lines{status.Line()};
    if (m_settings.terminal && m_settings.plannedSeconds) {
        lines.push_back(ProgressBar::Line(status.gameTime, *m_settings.plannedSeconds, WallSeconds()));
    }
    m_console->Show(std::move(lines));
}

std::string RunReporter::Finish(double gameTime)
{
    if (m_console) {
        m_console->Close();
    }
    // The milestones are passed on only for a simulation, since AfterFrame does not fill them in
    // other runs.
    return RunSummary::Line(RunStatus::Read(gameTime, m_tally), WallSeconds(),
                            m_settings.plannedSeconds ? &m_milestones : nullptr);
}

double RunReporter::WallSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}
