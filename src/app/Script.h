#pragma once
// A script file: one command a line, blank lines and lines starting with '#' ignored.
//   wait SECONDS | frames N | key NAME | down X Y | move X Y | up X Y | click PATH |
//   drag PATH PATH | screenshot FILE | prefs | log TEXT
// The whole file is parsed before anything runs; the first bad line is an error naming
// the file and the line number. A script file is a regular file of at most 1 MiB; a UTF-8
// byte-order mark at its start is skipped.

#include "app/ScriptCommand.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class Script {
public:
    struct ParseResult;

    static ParseResult Load(const std::filesystem::path& file);
    /// Parses `text`; `fileName` is only used in error texts.
    static ParseResult Parse(std::string_view text, const std::string& fileName);

    const std::string& FileName() const { return m_fileName; }
    const std::vector<ScriptCommand>& Commands() const { return m_commands; }

private:
    static bool ParseLine(std::string_view line, ScriptCommand& command, std::string& error);
    static bool ParseArguments(const std::vector<std::string_view>& words, std::string_view rest,
                               ScriptCommand& command, std::string& error);

    std::string m_fileName;
    std::vector<ScriptCommand> m_commands;
};

/// The parsed script, or an error text (then `script` is empty and `error` is set).
struct Script::ParseResult {
    Script script;
    std::string error;
    bool Ok() const { return error.empty(); }
};
