#pragma once
// The engine log: info, warning and error lines through spdlog.
// One process-wide logger named "forgeyard"; the console sink is added by the program,
// a file sink by --log, and tests attach a LogCapture to read the exact texts. Files and
// captures get every line; the console only those at or above its level (warnings unless
// the program asks for more).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog { class logger; namespace sinks { class sink; } }

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    /// Adds a sink to the shared logger; the logger keeps a shared reference.
    static void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
    static void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
    /// Echo to stderr (the program turns this on; tests keep it off).
    static void EnableConsole(bool enabled);
    /// The lowest level echoed to stderr (Warning until changed); kept across EnableConsole.
    static void SetConsoleLevel(LogLevel level);
    /// `before` runs ahead of every line echoed to stderr and `after` behind it, so that a
    /// line kept in place on a terminal can step aside; empty functions for none.
    static void SetConsoleInterlude(std::function<void()> before, std::function<void()> after);
    /// Also write every line to a file; false when the file cannot be opened.
    static bool AddFile(const std::string& path);
    static void Flush();

private:
    static spdlog::logger& Logger();
};

/// Captures every line logged while it lives, for tests that assert exact texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const;
    /// Texts only, in order, optionally of one level.
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
};

} // namespace engine
