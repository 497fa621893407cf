#pragma once
// A whole number read back from the save, kept inside the range the game can work with.
// A stored value outside its range is used clamped and logged once; the save keeps it until
// its owner next changes the value, so reading never rewrites what was stored.

#include <limits>
#include <string_view>

class StoredInt {
public:
    /// The int under `key` (`defaultValue` when absent) clamped into [minimum, maximum]; a
    /// value outside is logged as a warning naming the key, the stored value and the value used.
    static StoredInt Read(std::string_view key, int defaultValue, int minimum, int maximum);
    /// `value` + 1, or `value` itself where that would pass `maximum`: counts never overflow.
    static int Increment(int value, int maximum = std::numeric_limits<int>::max());

    int value = 0;
    /// The stored value (or the default) is used as it stands; owners write it back only then.
    bool inRange = true;
};
