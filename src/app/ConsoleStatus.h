#pragma once
// The status lines of a run on stderr. On a terminal they stay in place below everything
// else: each Show rewrites them, and a log line echoed to the console first takes them off
// and then puts them back under itself. Elsewhere each Show writes them as plain lines.
// A terminal line is cut to the terminal's width so that it never wraps.

#include <iosfwd>
#include <string>
#include <vector>

class ConsoleStatus {
public:
    /// `err` (the program's stderr) must outlive this; `width` is the terminal's, in columns.
    ConsoleStatus(std::ostream& err, bool terminal, int width);
    ~ConsoleStatus();
    ConsoleStatus(const ConsoleStatus&) = delete;
    ConsoleStatus& operator=(const ConsoleStatus&) = delete;

    void Show(std::vector<std::string> lines);
    /// Takes the lines off the terminal for good (before the run's last words).
    void Close();

private:
    void Draw();
    void Erase();

    std::ostream& m_err;
    bool m_terminal;
    int m_width;
    std::vector<std::string> m_lines;
    bool m_drawn = false;
};
