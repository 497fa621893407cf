/*
 * Advances scaled and unscaled clocks together, treating negative frame times as zero; Reset also
 * restores the time scale to 1.
 */
#include "engine/Time.h"

namespace engine {

void Time::Advance(float unscaledDelta)
{
    if (unscaledDelta < 0.0f) {
        unscaledDelta = 0.0f;
    }
    m_unscaledDeltaTime = unscaledDelta;
    m_deltaTime = unscaledDelta * m_timeScale;
    m_unscaledTime += unscaledDelta;
    m_gameTime += m_deltaTime;
    ++m_frameCount;
}

void Time::Reset() { *this = Time(); }

} // namespace engine
