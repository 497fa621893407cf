#pragma once
// The one seeded random source of the run. The generator is PCG32 (XSH RR output of a 64-bit
// linear congruential state) and every draw below is this file's own arithmetic, so a seed
// gives the same numbers with every compiler and standard library, in the browser too.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    /// Restarts the sequence of `seed` (on the generator's default stream).
    void Seed(uint32_t seed) { Seed(seed, DEFAULT_STREAM); }
    /// Restarts on one of the generator's 2^63 streams: the reference algorithm's seeding,
    /// so its published sequences can be checked.
    void Seed(uint64_t state, uint64_t stream);
    /// The next raw 32-bit output.
    uint32_t Next();
    /// Uniform integer with min <= r < maxExclusive; min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Uniform integer with min <= r <= max; min when the range is empty.
    int RangeInclusive(int min, int max);
    /// Uniform real in [min, max]; min when the range is empty.
    float Range(float min, float max);
    /// Uniform real in [0, 1].
    float Value();

private:
    static constexpr uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL;
    static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;

    /// Uniform integer in [0, bound) without modulo bias; bound >= 1.
    uint32_t Below(uint64_t bound);

    uint64_t m_state = 0;
    uint64_t m_increment = 1;
};

} // namespace engine
