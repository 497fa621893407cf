/*
 * Copies the engine's log into a file for as long as the object lives. A failure to open is caught
 * in the constructor and kept as the error text; a failure to write is caught inside the sink,
 * where WriteError() fetches it.
 */
#include "app/LogFile.h"

#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>

/// The file sink, keeping the first write failure instead of letting every line report it.
class LogFile::CheckedSink : public spdlog::sinks::sink {
public:
    explicit CheckedSink(const std::filesystem::path& file) : m_file(file.string(), true), m_path(file.string()) {}

    void log(const spdlog::details::log_msg& message) override { Guard([&] { m_file.log(message); }); }
    void flush() override { Guard([&] { m_file.flush(); }); }
    void set_pattern(const std::string& pattern) override { m_file.set_pattern(pattern); }
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override { m_file.set_formatter(std::move(formatter)); }
    const std::string& Failure() const { return m_failure; }

private:
    // The exception stops here, so logging code never sees it, and after the first failure the
    // file is not touched again.
    template <typename Action>
    void Guard(Action action)
    {
        if (!m_failure.empty()) {
            return;
        }
        try {
            action();
        } catch (const spdlog::spdlog_ex& error) {
            m_failure = "Cannot write log file \"" + m_path + "\": " + error.what() + "; later lines are lost";
        }
    }

    spdlog::sinks::basic_file_sink_st m_file;
    std::string m_path;
    std::string m_failure;
};

LogFile::LogFile(const std::filesystem::path& file)
{
    try {
        m_sink = std::make_shared<CheckedSink>(file);
        engine::Log::AddSink(m_sink);
    } catch (const spdlog::spdlog_ex& error) {
        m_error = "Cannot open log file \"" + file.string() + "\": " + error.what();
    }
}

std::string LogFile::WriteError() const
{
    if (!m_sink) {
        return {};
    }
    // Buffered lines may fail only when they are written out, so the flush must come before the
    // failure is read.
    m_sink->flush();
    return m_sink->Failure();
}

LogFile::~LogFile()
{
    // Null when the file could not be opened, as the sink's constructor threw before the
    // assignment.
    if (m_sink) {
        m_sink->flush();
        engine::Log::RemoveSink(m_sink);
    }
}
