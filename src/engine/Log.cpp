/*
 * Sends the program's messages through one spdlog logger to whatever sinks are attached. The
 * logger starts with none, so text goes nowhere until EnableConsole(), AddFile() or a LogCapture
 * adds one through AddSink(). The console's level and callbacks live apart from its sink, so they
 * can be set before it is enabled and survive it being switched off. A LogCapture collects lines
 * from its construction to its destruction.
 */
#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {

namespace {

spdlog::level::level_enum SpdlogLevel(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        break;
    }
    return spdlog::level::err;
}

// Declared ahead because Console holds the sink and the sink's code reads Console.
class ConsoleSink;

struct Console {
    std::shared_ptr<ConsoleSink> sink;
    LogLevel level = LogLevel::Warning;
    std::function<void()> before;
    std::function<void()> after;
};

Console& TheConsole()
{
    static Console console;
    return console;
}

/// stderr, with the console's interlude around each line.
class ConsoleSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        // Looked up for each line, so new callbacks apply from the next one. The logger checks the
        // sink's level first, so filtered lines don't trigger them.
        const Console& console = TheConsole();
        if (console.before) {
            console.before();
        }
        m_stderr.log(msg);
        if (console.after) {
            console.after();
        }
    }
    void flush_() override { m_stderr.flush(); }
    // m_stderr does the formatting, so patterns and formatters must be handed on to it.
    void set_pattern_(const std::string& pattern) override { m_stderr.set_pattern(pattern); }
    void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override
    {
        m_stderr.set_formatter(std::move(formatter));
    }

private:
    spdlog::sinks::stderr_color_sink_st m_stderr;
};

} // namespace

spdlog::logger& Log::Logger()
{
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = std::make_shared<spdlog::logger>("forgeyard");
        created->set_level(spdlog::level::info);
        created->set_pattern("[%l] %v");
        // Warnings and errors are flushed at once; info lines may wait in a sink's buffer until
        // Flush().
        created->flush_on(spdlog::level::warn);
        return created;
    }();
    return *logger;
}

// The text is passed as an argument, not as the format, so braces in it are printed as they are.
void Log::Info(std::string_view text) { Logger().info("{}", text); }
void Log::Warning(std::string_view text) { Logger().warn("{}", text); }
void Log::Error(std::string_view text) { Logger().error("{}", text); }

void Log::AddSink(std::shared_ptr<spdlog::sinks::sink> sink)
{
    // The logger gives its pattern only to sinks it already has, so each later one needs it set
    // here.
    sink->set_pattern("[%l] %v");
    Logger().sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink)
{
    auto& sinks = Logger().sinks();
    // Removing a sink that isn't attached does nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::EnableConsole(bool enabled)
{
    Console& console = TheConsole();
    // Testing the stored sink makes repeated calls harmless: a second enable doesn't print every
    // line twice.
    if (enabled && !console.sink) {
        console.sink = std::make_shared<ConsoleSink>();
        console.sink->set_level(SpdlogLevel(console.level));
        AddSink(console.sink);
    } else if (!enabled && console.sink) {
        RemoveSink(console.sink);
        console.sink.reset();
    }
}

void Log::SetConsoleLevel(LogLevel level)
{
    Console& console = TheConsole();
    console.level = level;
    if (console.sink) {
        console.sink->set_level(SpdlogLevel(level));
    }
}

// An empty function leaves out that side of the interlude.
void Log::SetConsoleInterlude(std::function<void()> before, std::function<void()> after)
{
    Console& console = TheConsole();
    console.before = std::move(before);
    console.after = std::move(after);
}

bool Log::AddFile(const std::string& path)
{
    try {
        // The true empties an existing file. The sink's constructor throws if the file can't be
        // opened, which becomes a false result.
        AddSink(std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true));
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Log::Flush() { Logger().flush(); }

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        LogLevel level = LogLevel::Info;
        if (msg.level == spdlog::level::warn) {
            level = LogLevel::Warning;
        } else if (msg.level >= spdlog::level::err) {
            // Critical messages also count as errors, being above err.
            level = LogLevel::Error;
        }
        // Copied because the payload is a view that lasts only for this call. It is the bare text,
        // without the "[%l]" prefix.
        lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

// The logger shares ownership of the sink, so the destructor must detach it or capturing would go
// on.
LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) { Log::AddSink(m_sink); }
LogCapture::~LogCapture() { Log::RemoveSink(m_sink); }

const std::vector<LogCapture::Line>& LogCapture::Lines() const { return m_sink->lines; }

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Line& line : m_sink->lines) {
        texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const
{
    std::vector<std::string> texts;
    for (const Line& line : m_sink->lines) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Only whole lines match: "door" doesn't count "door open".
int LogCapture::Count(std::string_view text) const
{
    return static_cast<int>(std::count_if(m_sink->lines.begin(), m_sink->lines.end(),
                                          [text](const Line& line) { return line.text == text; }));
}

void LogCapture::Clear() { m_sink->lines.clear(); }

} // namespace engine
