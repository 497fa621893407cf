/*
 * Reads saved ints into a permitted range and counts up without overflow.
 */
#include "core/StoredInt.h"

#include "core/LocalSave.h"
#include "engine/Log.h"

#include <algorithm>

#include <fmt/format.h>

StoredInt StoredInt::Read(std::string_view key, int defaultValue, int minimum, int maximum)
{
    const int stored = LocalSave::GetInt(key, defaultValue);
    // std::clamp needs low <= high; if maximum is below minimum, the result is minimum.
    const int used = std::clamp(stored, minimum, std::max(minimum, maximum));
    if (used != stored) {
        engine::Log::Warning(fmt::format("Stored {0} = {1} is outside {2} to {3}; using {4}", key, stored, minimum,
                                         maximum, used));
    }
    return {used, used == stored};
}

// Compares before adding, so the largest int is never incremented.
int StoredInt::Increment(int value, int maximum) { return value < maximum ? value + 1 : value; }
