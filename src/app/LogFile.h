#pragma once
// --log FILE: every log line also goes to FILE while this lives (the file is started anew).

#include <filesystem>
#include <memory>
#include <string>

namespace spdlog::sinks { class sink; }

class LogFile {
public:
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Empty when the file is open; otherwise why it is not.
    const std::string& Error() const { return m_error; }
    /// Why writing to the file failed (the first failure), or empty. Flushes first.
    std::string WriteError() const;

private:
    class CheckedSink;
    std::shared_ptr<CheckedSink> m_sink;
    std::string m_error;
};
