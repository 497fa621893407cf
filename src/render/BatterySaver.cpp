/*
 * Chooses the frame rate by comparing the time since the last input with IDLE_AFTER on each call.
 */
#include "render/BatterySaver.h"

#include "engine/PreferenceStore.h"

#include <algorithm>
#include <variant>

namespace render {

void BatterySaver::NoteInput(Clock::time_point now)
{
    m_started = true;
    m_lastInput = now;
    m_idle = false;
}

int BatterySaver::FrameRate(Clock::time_point now, const engine::PreferenceStore* preferences)
{
    // Without this the first call would measure from the clock's epoch and could count as idle at
    // once.
    if (!m_started) {
        m_started = true;
        m_lastInput = now;
    }
    const bool idle = now - m_lastInput >= IDLE_AFTER;
    if (idle && !m_idle) {
        m_saving = SwitchedOn(preferences);
    }
    m_idle = idle;
    if (!m_idle || !m_saving) {
        return m_cap;
    }
    // A cap of 0 or less means none, so it must not enter min: cap 60 gives 30, cap 20 gives 20,
    // cap 0 gives 30.
    return m_cap > 0 ? std::min(m_cap, IDLE_FRAME_RATE) : IDLE_FRAME_RATE;
}

bool BatterySaver::SwitchedOn(const engine::PreferenceStore* preferences)
{
    if (preferences == nullptr) {
        return true;
    }
    const auto value = preferences->Get(PREFERENCE_KEY);
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number == nullptr || *number != 0;
}

} // namespace render
