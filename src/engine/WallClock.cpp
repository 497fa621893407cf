/*
 * Answers time queries from a replaceable source held for the whole process, or from the system
 * clock when none is set.
 */
#include "engine/WallClock.h"

#include <chrono>

namespace engine {

namespace {

WallClock::Source& CurrentSource()
{
    // Built on first use, so it is ready even for calls made during static initialization.
    static WallClock::Source source;
    return source;
}

} // namespace

std::int64_t WallClock::Now()
{
    if (const Source& source = CurrentSource()) {
        return source();
    }
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

void WallClock::SetSource(Source source) { CurrentSource() = std::move(source); }

} // namespace engine
