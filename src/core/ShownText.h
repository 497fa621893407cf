#pragma once
// A stored text as a log line or a listing shows it: whole up to MAX_BYTES, longer ones cut
// there (on a character boundary) and marked with their size, so a huge value never floods
// a log or a terminal.

#include <cstddef>
#include <string>
#include <string_view>

class ShownText {
public:
    static constexpr size_t MAX_BYTES = 200;

    /// `text` itself, or its first MAX_BYTES bytes and "... (N bytes in all)".
    static std::string Of(std::string_view text);
};
