#include "engine/Random.h"

namespace engine {

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(m_generator);
}

int Random::RangeInclusive(int min, int max)
{
    if (max <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, max)(m_generator);
}

float Random::Range(float min, float max)
{
    if (max <= min) {
        return min;
    }
    float unit = std::uniform_real_distribution<float>(0.0f, 1.0f)(m_generator);
    return min + (max - min) * unit;
}

} // namespace engine
