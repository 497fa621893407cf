/*
 * Turns a frame rate into a schedule: m_next holds the due time and m_last the previous call, from
 * which the elapsed seconds come. Wait() and Advance() both move that schedule on, while Due()
 * only reads it.
 */
#include "render/FramePacer.h"

#include <thread>

namespace render {

void FramePacer::SetFrameRate(int fps)
{
    m_period = fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                       : Clock::duration{0};
}

double FramePacer::Wait()
{
    Clock::time_point now = Clock::now();
    if (!m_started) {
        m_started = true;
        m_last = now;
        m_next = now + m_period;
    }
    if (m_period.count() > 0) {
        if (now < m_next) {
            std::this_thread::sleep_until(m_next);
            // Stepping from the due time, not from the waking time, keeps oversleeping from adding
            // up.
            m_next += m_period;
        } else {
            m_next = now + m_period;
        }
        now = Clock::now();
    }
    const double elapsed = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return elapsed;
}

bool FramePacer::Due(Clock::time_point now) const
{
    return !m_started || m_period.count() <= 0 || now >= m_next - m_period / 4;
}

double FramePacer::Advance(Clock::time_point now)
{
    if (!m_started) {
        m_started = true;
        m_last = now;
        m_next = now;
    }
    if (m_period.count() > 0) {
        // With a 16 ms period and m_next at 100, a call at 110 gives 116, one at 120 gives 136.
        m_next = now < m_next + m_period ? m_next + m_period : now + m_period;
    }
    const double elapsed = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return elapsed;
}

} // namespace render
