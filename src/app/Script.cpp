/*
 * Turns a script file's text into a list of ScriptCommand values, or into one error text. Load
 * accepts only a regular file of bounded size, reads it, drops a byte-order mark and hands the
 * text to Parse. Parse walks the lines and gives each one with content to ParseLine, which splits
 * it with Words, finds the type in COMMANDS and leaves the arguments to ParseArguments. One error
 * string is passed down this chain and must come back empty, so the first bad line ends the parse
 * and no partly filled script is returned.
 */
#include "app/Script.h"

#include "core/NumberText.h"

#include <cctype>
#include <fstream>
#include <map>

namespace {

constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Command names are matched exactly, in lower case. A new command needs an entry here as well as a
// case in ParseArguments and in ScriptRunner::RunStep.
const std::map<std::string_view, ScriptCommandType, std::less<>> COMMANDS = {
    {"wait", ScriptCommandType::Wait},     {"frames", ScriptCommandType::Frames},
    {"key", ScriptCommandType::Key},       {"down", ScriptCommandType::Down},
    {"move", ScriptCommandType::Move},     {"up", ScriptCommandType::Up},
    {"click", ScriptCommandType::Click},   {"drag", ScriptCommandType::Drag},
    {"screenshot", ScriptCommandType::Screenshot}, {"prefs", ScriptCommandType::Prefs},
    {"log", ScriptCommandType::Log},       {"shown", ScriptCommandType::Shown},
};

/// The line's words; `unclosed` tells whether its last quote was left open.
std::vector<std::string_view> Words(std::string_view line, bool& unclosed)
{
    // The words are views into `line`, so they are valid only as long as the text behind it.
    unclosed = false;
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // A quote counts only at the start of a word: ab"c d" splits into ab"c and d".
        if (line[start] == '"') {
            // A quoted word may hold blanks (scene paths such as "BuildScroll View/...").
            size_t close = line.find('"', start + 1);
            unclosed = close == std::string_view::npos;
            // An open quote takes the rest of the line as its word; `at` then lands past the end
            // and the loop stops, so `unclosed` can only be left true by the last word.
            close = unclosed ? line.size() : close;
            words.push_back(line.substr(start + 1, close - start - 1));
            at = close + 1;
            continue;
        }
        size_t end = line.find_first_of(" \t", start);
        end = end == std::string_view::npos ? line.size() : end;
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

bool ParsePoint(const std::vector<std::string_view>& words, engine::Vec2& point)
{
    // The command name is words[0], so two coordinates make three words. `point` is left untouched
    // on failure.
    if (words.size() != 3) {
        return false;
    }
    std::optional<float> x = NumberText::ParseFloat(words[1]);
    std::optional<float> y = NumberText::ParseFloat(words[2]);
    if (!x || !y) {
        return false;
    }
    point = {*x, *y};
    return true;
}

/// Single letters are keys by their upper-case name ("a" and "A" are key A).
std::string KeyName(std::string_view word)
{
    std::string name(word);
    if (name.size() == 1) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values. Longer names pass unchanged, so their case matters.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

} // namespace

Script::ParseResult Script::Load(const std::filesystem::path& file)
{
    const std::string cannot = "Cannot read script file \"" + file.string() + "\"";
    std::error_code status;
    // The error_code overload does not throw; a failed query gives a type that is not regular and
    // ends in one of the two returns below.
    const std::filesystem::file_type type = std::filesystem::status(file, status).type();
    if (type == std::filesystem::file_type::directory) {
        return {Script(), cannot + ": it is a folder"};
    }
    // Pipes and devices are turned away before they are opened, since reading one could block. A
    // file that does not exist gets the plain message without a reason.
    if (type != std::filesystem::file_type::regular) {
        return {Script(), cannot + (type == std::filesystem::file_type::not_found ? "" : ": it is not a regular file")};
    }
    std::ifstream in(file, std::ios::binary);
    // Reading one byte past the limit tells a file over it, and never reads on without end.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets both eof and fail, which is the normal case here. Fail
    // without eof means that the file could not be opened or read.
    if (in.bad() || (!in && !in.eof())) {
        return {Script(), cannot};
    }
    // Cut to the bytes really read, or the zero padding would be parsed as text. A file of exactly
    // 1 MiB still passes the check below.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_FILE_BYTES) {
        return {Script(), cannot + ": it is larger than 1 MiB"};
    }
    std::string_view content = text;
    if (content.starts_with(UTF8_BOM)) {
        content.remove_prefix(UTF8_BOM.size());
    }
    return Parse(content, file.string());
}

Script::ParseResult Script::Parse(std::string_view text, const std::string& fileName)
{
    ParseResult result;
    result.script.m_fileName = fileName;
    int lineNumber = 0;
    size_t at = 0;
    // With <= even an empty text gets one pass. A text without a final newline ends with `at` at
    // size + 1; one with a final newline gets an extra empty line, which is skipped.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = NumberText::Trim(text.substr(at, end - at));
        at = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        std::string error;
        if (!ParseLine(line, command, error)) {
            // The commands collected so far are dropped: the result holds an empty script.
            return {Script(), fileName + ":" + std::to_string(lineNumber) + ": " + error};
        }
        result.script.m_commands.push_back(std::move(command));
    }
    return result;
}

bool Script::ParseLine(std::string_view line, ScriptCommand& command, std::string& error)
{
    bool unclosed = false;
    std::vector<std::string_view> words = Words(line, unclosed);
    // words[0] relies on the caller passing a line that is not blank, as Parse does.
    auto found = COMMANDS.find(words[0]);
    if (found == COMMANDS.end()) {
        error = "unknown command \"" + std::string(words[0]) + "\"";
        return false;
    }
    command.type = found->second;
    // A log line's text is taken as it stands; anywhere else a lone quote is a mistake.
    if (unclosed && command.type != ScriptCommandType::Log) {
        error = "a quote is opened and never closed";
        return false;
    }
    // Unlike `words`, `rest` keeps inner blanks and quotes: for the line log a  "b" it is a  "b".
    // Log and screenshot use it so that their argument can hold blanks.
    std::string_view rest = NumberText::Trim(line.substr(words[0].size()));
    return ParseArguments(words, rest, command, error);
}

bool Script::ParseArguments(const std::vector<std::string_view>& words, std::string_view rest,
                            ScriptCommand& command, std::string& error)
{
    switch (command.type) {
    case ScriptCommandType::Wait: {
        std::optional<double> seconds = words.size() == 2 ? NumberText::ParseDouble(words[1]) : std::nullopt;
        // -1 stands for a wrong word count or an unreadable number, so one comparison rejects
        // these, negative input and NaN alike.
        command.seconds = seconds.value_or(-1.0);
        error = command.seconds >= 0.0 ? "" : "wait needs one number of seconds, 0 or more";
        break;
    }
    case ScriptCommandType::Frames: {
        std::optional<int> frames = words.size() == 2 ? NumberText::ParseInt(words[1]) : std::nullopt;
        command.frames = frames.value_or(-1);
        error = command.frames >= 0 ? "" : "frames needs one whole number of frames, 0 or more";
        break;
    }
    case ScriptCommandType::Key:
        // Each case sets `error` on both outcomes, because the return value below depends on it
        // alone.
        command.text = words.size() == 2 ? KeyName(words[1]) : "";
        error = words.size() == 2 ? "" : "key needs one key name";
        break;
    case ScriptCommandType::Down:
    case ScriptCommandType::Move:
    case ScriptCommandType::Up:
        error = ParsePoint(words, command.point) ? "" : std::string(words[0]) + " needs two numbers: X Y in window pixels";
        break;
    case ScriptCommandType::Click:
        command.text = words.size() == 2 ? std::string(words[1]) : "";
        error = words.size() == 2 ? "" : "click needs one scene path";
        break;
    case ScriptCommandType::Drag:
        command.text = words.size() == 3 ? std::string(words[1]) : "";
        command.target = words.size() == 3 ? std::string(words[2]) : "";
        error = words.size() == 3 ? "" : "drag needs two scene paths: from and to";
        break;
    case ScriptCommandType::Screenshot:
        // Taken from `rest`, so a file name with blanks needs no quotes.
        command.text = std::string(rest);
        error = rest.empty() ? "screenshot needs a file" : "";
        break;
    case ScriptCommandType::Log:
        command.text = std::string(rest);
        error = rest.empty() ? "log needs a text" : "";
        break;
    case ScriptCommandType::Prefs: error = words.size() == 1 ? "" : "prefs takes no arguments"; break;
    case ScriptCommandType::Shown:
        command.text = words.size() == 2 ? std::string(words[1]) : "";
        error = words.size() == 2 ? "" : "shown needs one part of an object name";
        break;
    }
    return error.empty();
}
