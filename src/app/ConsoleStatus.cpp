/*
 * Keeps a block of status lines in place on a terminal by erasing and redrawing it. m_drawn
 * records whether the block is on screen, so a repeated Draw() or Erase() does nothing, and the
 * log's callbacks can call them around its own output.
 */
#include "app/ConsoleStatus.h"

#include "engine/Log.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace {

/// Clears from the cursor to the end of its line / of the screen.
constexpr const char* CLEAR_LINE = "\033[K";
constexpr const char* CLEAR_BELOW = "\033[J";

} // namespace

ConsoleStatus::ConsoleStatus(std::ostream& err, bool terminal, int width)
    : m_err(err), m_terminal(terminal), m_width(std::max(width, 2))
{
    if (m_terminal) {
        engine::Log::SetConsoleInterlude([this] { Erase(); }, [this] { Draw(); });
    }
}

ConsoleStatus::~ConsoleStatus() { Close(); }

void ConsoleStatus::Show(std::vector<std::string> lines)
{
    if (!m_terminal) {
        for (const std::string& line : lines) {
            m_err << line << '\n';
        }
        return;
    }
    // Must come before m_lines changes, because Erase() counts the old lines.
    Erase();
    m_lines = std::move(lines);
    Draw();
}

void ConsoleStatus::Close()
{
    if (m_terminal) {
        Erase();
        m_lines.clear();
        // The callbacks hold `this`, so they must be gone before the object is.
        engine::Log::SetConsoleInterlude({}, {});
        m_terminal = false;
    }
}

void ConsoleStatus::Draw()
{
    if (m_drawn || m_lines.empty()) {
        return;
    }
    // One column is left free: a line that fills the last one wraps on some terminals.
    const size_t columns = static_cast<size_t>(m_width - 1);
    for (size_t index = 0; index < m_lines.size(); ++index) {
        m_err << (index == 0 ? "\r" : "\n") << m_lines[index].substr(0, columns) << CLEAR_LINE;
    }
    m_err.flush();
    m_drawn = true;
}

void ConsoleStatus::Erase()
{
    if (!m_drawn) {
        return;
    }
    m_err << '\r';
    // The cursor stands on the last line: three lines need two moves up.
    if (m_lines.size() > 1) {
        m_err << "\033[" << m_lines.size() - 1 << 'A';
    }
    m_err << CLEAR_BELOW;
    m_err.flush();
    m_drawn = false;
}
