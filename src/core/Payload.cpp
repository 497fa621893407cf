#include "core/Payload.h"

#include "engine/Log.h"

#include <fmt/format.h>

void PayloadReader::LogMismatch(std::string_view listener, size_t index, std::string_view kind)
{
    engine::Log::Error(fmt::format("{}: payload element {} is not {}", listener, index, kind));
}
