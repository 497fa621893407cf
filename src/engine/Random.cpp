/*
 * Builds every draw on Next, which steps the 64-bit state and scrambles the old one into 32 bits.
 * Integer ranges go through Below, which may use up several outputs for one draw. An empty range
 * returns min and leaves the state alone.
 */
#include "engine/Random.h"

#include <algorithm>

namespace engine {

void Random::Seed(uint64_t state, uint64_t stream)
{
    m_state = 0;
    m_increment = (stream << 1u) | 1u;
    Next();
    m_state += state;
    Next();
}

uint32_t Random::Next()
{
    const uint64_t old = m_state;
    m_state = old * MULTIPLIER + m_increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rotation is 0, into a shift by 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t Random::Below(uint64_t bound)
{
    if (bound > UINT32_MAX) {
        return Next();
    }
    // Draws below the largest multiple of bound that fits in 32 bits are kept, so every
    // remainder is equally likely.
    const auto range = static_cast<uint32_t>(bound);
    // This is 2^32 mod range. For 10 it is 6: draws 0 to 5 are thrown away, and the 4294967290
    // others split evenly over ten remainders.
    const uint32_t threshold = (0u - range) % range;
    for (;;) {
        const uint32_t draw = Next();
        if (draw >= threshold) {
            return draw % range;
        }
    }
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) {
        return min;
    }
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

int Random::RangeInclusive(int min, int max)
{
    if (max <= min) {
        return min;
    }
    // Computed in 64 bits, since the full int range spans 2^32, which Below answers with one raw
    // output.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1u;
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Random::Value()
{
    // 24 random bits, the float's whole mantissa, over 2^24 - 1: both ends included.
    constexpr float TOP = 16777215.0f;
    return static_cast<float>(Next() >> 8u) / TOP;
}

float Random::Range(float min, float max)
{
    if (max <= min) {
        return min;
    }
    // Rounding can carry the sum past max.
    return std::clamp(min + (max - min) * Value(), min, max);
}

} // namespace engine
