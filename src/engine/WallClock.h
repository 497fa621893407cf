#pragma once
// The wall-clock time, in whole seconds since 1970 (UTC). The system clock by default;
// tests install a source of their own and remove it again with a null one.

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    using Source = std::function<std::int64_t()>;

    static std::int64_t Now();
    /// The source Now() reads from here on; null: the system clock.
    static void SetSource(Source source);
};

} // namespace engine
