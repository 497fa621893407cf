#include "app/LogFile.h"

#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>

LogFile::LogFile(const std::filesystem::path& file)
{
    try {
        m_sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), true);
        engine::Log::AddSink(m_sink);
    } catch (const spdlog::spdlog_ex& error) {
        m_error = "Cannot open log file \"" + file.string() + "\": " + error.what();
    }
}

LogFile::~LogFile()
{
    if (m_sink) {
        m_sink->flush();
        engine::Log::RemoveSink(m_sink);
    }
}
