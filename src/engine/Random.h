#pragma once
// The one seeded random source of the run.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) : m_generator(seed) {}
    void Seed(uint32_t seed) { m_generator.seed(seed); }
    /// Uniform integer with min <= r < maxExclusive; min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Uniform integer with min <= r <= max.
    int RangeInclusive(int min, int max);
    /// Uniform real in [min, max].
    float Range(float min, float max);
    /// Uniform real in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 m_generator;
};

} // namespace engine
